/*
 * Implements print-config, print-history and printers. Each report command parses an input file
 * and a --pdf target, opens the text database in the user's language, and refuses ini print
 * settings that StoredPrintSettingFault flags for the PDF device. It then builds its report with
 * the PDF device as printer and runs it into a PreviewDocument whose output streams to the file.
 * RunTimeErrors from the report body become CliErrors, split between CantCreate and IoErr by error
 * number. printers only lists PrinterDevices::DeviceNames, and none of the commands uses the link.
 */
#include "PrintCommands.h"

#include <QFileInfo>

#include "CliContext.h"
#include "CliError.h"
#include "ConfigCommands.h"
#include "ConfigReport.h"
#include "ErrorHandling.h"
#include "EventColumns.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "HistoryFile.h"
#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "PrinterDevices.h"
#include "RunTimeError.h"

namespace {

const char* const kConfigUsage = "print-config CFG --pdf OUT";
const char* const kHistoryUsage = "print-history HIS --pdf OUT";

struct ReportArguments {
    QString input;
    QString pdf;
};

// INPUT --pdf OUT (or --pdf=OUT), in either order.
ReportArguments parseArguments(const QStringList& args, const char* usage) {
    ReportArguments a;
    // --pdf may appear at any position, and a second --pdf overwrites the first. A second
    // positional argument, or any other argument starting with "--", is a usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--pdf") {
            if (i + 1 >= args.size())
                throw CliError::usage(QString("--pdf expects a file (%1)").arg(usage));
            a.pdf = args[++i];
        } else if (arg.startsWith("--pdf=")) {
            // 6 is the length of "--pdf=", so "--pdf=out.pdf" gives "out.pdf".
            a.pdf = arg.mid(6);
        } else if (arg.startsWith("--") || !a.input.isEmpty()) {
            throw CliError::usage(QString("unexpected argument '%1' (%2)").arg(arg, usage));
        } else {
            a.input = arg;
        }
    }
    // An empty "--pdf=" value counts as missing and gives the usage line.
    if (a.input.isEmpty() || a.pdf.isEmpty())
        throw CliError::usage(QString("usage: %1").arg(usage));
    return a;
}

// The text database, in the user's language (the ini's "General"/"Language").
void openTextDatabase() {
    QString why;
    if (!OpenTextDatabase(&why))
        throw CliError(CliExit::IoErr, "cannot open the text database: " + why);
    // The language is set only after the database has opened.
    SetCurrentLanguage(GeneralSettings::ReadLanguage());
}

// Checked before the input file is read, so a bad ini setting fails with Config even when the
// input is fine.
void refuseBadSettings(PrintSettingsReader reader) {
    if (const std::optional<QString> fault = StoredPrintSettingFault(reader, PrinterDevices::PdfDeviceName()))
        throw CliError(CliExit::Config, "bad print setting in " + IniFileName() + ": " + *fault);
}

// A document whose pages stream to the PDF file.
void toPdf(PreviewDocument& doc, const QString& pdf) {
    doc.setOutput(ePrtDestPrinter);
    doc.setPrinterDeviceName(PrinterDevices::PdfDeviceName());
    doc.setPdfFileName(pdf);
}

// Runs a report to the PDF; a file error of the PDF exits 73, any other error 74.
template <class Body>
void writeReport(const QString& pdf, Body body) {
    try {
        body();
    } catch (const RunTimeError& e) {
        const long n = e.number();
        // Error numbers in this list count as file errors of the PDF and exit CantCreate; any
        // other RunTimeError exits IoErr. Exceptions of other types pass through unchanged.
        const bool fileError =
            n == ErrNo::BadFileName || n == 53 || n == 57 || n == 61 || n == 70 || n == 75 || n == 76;
        throw CliError(fileError ? CliExit::CantCreate : CliExit::IoErr,
                       QString("cannot write %1: %2").arg(pdf, QString::fromStdString(e.what())));
    }
}

int runPrintConfig(CliContext&, const QStringList& args) {
    const ReportArguments a = parseArguments(args, kConfigUsage);
    openTextDatabase();
    refuseBadSettings(PrintSettingsReader::ConfigReport);
    // The configuration file is read here, outside writeReport, so its errors are not reclassified
    // as PDF write errors.
    ConfigReportInputs inputs = ConfigReport::InputsFromStores(ReadConfigurationFile(a.input));
    // The printer is forced to the PDF device, whatever the ini names.
    inputs.settings.printerName = PrinterDevices::PdfDeviceName();
    ConfigReport report(std::move(inputs));
    // The document is created inside the body, so a RunTimeError raised while setting it up is
    // classified like a write error.
    writeReport(a.pdf, [&] {
        PreviewDocument doc;
        toPdf(doc, a.pdf);
        report.DoPrintConfig(doc);
    });
    return CliExit::Ok;
}

HistoTable historyTable(const QString& path) {
    HistoryFileLines file = ReadHistoryFile(path);
    // An unreadable history file exits NoInput before any report or PDF is started.
    if (file.failure)
        throw CliError(CliExit::NoInput, QString("cannot read %1: %2 (error %3)")
                                             .arg(path, file.failure->description)
                                             .arg(file.failure->number));
    HistoTable table;
    table.headers = EventColumns::Titles(EventColumns::AckTitles, EventColumns::StoreTexts());
    table.rows.reserve(file.lines.size());
    for (const EventRow::Columns& line : file.lines) {
        QStringList cells;
        // Columns before EventColumns::DateTime are dropped; the copied cells run from DateTime up
        // to, but not including, Count.
        for (int c = EventColumns::DateTime; c < EventColumns::Count; ++c) cells << line[size_t(c)];
        table.rows.push_back(std::move(cells));
    }
    return table;
}

int runPrintHistory(CliContext&, const QStringList& args) {
    const ReportArguments a = parseArguments(args, kHistoryUsage);
    openTextDatabase();
    refuseBadSettings(PrintSettingsReader::HistoryReport);
    PrintHistoClass report;
    report.setHistoView(historyTable(a.input));
    report.LoadFromStores();
    PrintSettings settings = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    // As for the configuration report, the printer name from the ini is replaced by the PDF
    // device.
    settings.printerName = PrinterDevices::PdfDeviceName();
    report.setSettings(settings);
    writeReport(a.pdf, [&] {
        PreviewDocument doc;
        toPdf(doc, a.pdf);
        // The PDF's title is the input file's name without its folder.
        doc.setDocTitle(QFileInfo(a.input).fileName());
        report.setPreview(&doc);
        report.DoPrintHisto();
    });
    return CliExit::Ok;
}

int runPrinters(CliContext& ctx, const QStringList& args) {
    // printers takes no arguments at all.
    if (!args.isEmpty())
        throw CliError::usage("usage: printers");
    for (const QString& name : PrinterDevices::DeviceNames()) ctx.out() << name << '\n';
    return CliExit::Ok;
}

}  // namespace

std::vector<CliCommand> PrintCommands() {
    return {
        {"print-config", kConfigUsage,
         "the configuration report of CFG as a PDF, with the ini's print settings", runPrintConfig, true},
        {"print-history", kHistoryUsage, "the history report of the history file HIS as a PDF",
         runPrintHistory, true},
        {"printers", "printers", "the devices a report can go to, one a line, the PDF device first",
         runPrinters, true},
    };
}
