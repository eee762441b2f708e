/*
 * runUnitHistory parses its words and opens the text database. It takes the configuration from CFG
 * or reads it from the unit, then reads the history through readHistory. A complete read is
 * printed row by row or saved as a history file. An incomplete read goes to incomplete, which
 * writes nothing and chooses the exit status.
 */
#include "UnitHistoryCommand.h"

#include <unistd.h>

#include <cstdio>

#include "CliArgs.h"
#include "CliContext.h"
#include "CliError.h"
#include "ConfigCommands.h"
#include "ErrorHandling.h"
#include "EventColumns.h"
#include "Global.h"
#include "HistoryFile.h"
#include "TavoComCtrl.h"
#include "TransferProgressBar.h"
#include "UnitHistoryReader.h"
#include "VigilMemClass.h"

namespace {

const char* const kUsage = "unit-history [FILE] [--config CFG]";

// The history as the unit holds it, with the progress bar on a terminal.
UnitHistoryRead readHistory(CliContext& ctx, const VigilMemClass& conf) {
    UnitHistoryReader reader(ctx.link(), ctx.unit(), &conf, EventColumns::StoreTexts());
    TransferProgressBar bar(stderr);
    UnitHistoryReader::Progress progress;
    // The progress callback is set only when stderr is a terminal; otherwise it stays empty.
    if (::isatty(::fileno(stderr)))
        progress = [&bar](int read, int stored) {
            // With nothing stored the bar shows 100% and never divides by zero; 40 of 200 events
            // gives 20%.
            bar.setPercent(stored == 0 ? 100.0f : 100.0f * float(read) / float(stored));
            bar.setPhase(QString("%1 / %2 events").arg(read).arg(stored));
        };
    UnitHistoryRead read = reader.Read(progress);
    // The bar's line is ended before any error line. finish does nothing when the bar was never
    // drawn.
    bar.finish();
    if (read.errorNumber != 0)
        ReportError("tavo-cli.unit-history", read.errorNumber);
    return read;
}

// The exit status of a read that did not complete, after a line that tells how far it went.
int incomplete(CliContext& ctx, const UnitHistoryRead& read, const QString& file) {
    // The line saying how far the read went is skipped when statusFailed is set.
    if (!read.statusFailed)
        ctx.err() << QString(
                         "tavo-cli: unit-history: only %1 of the %2 events stored in the unit were read; %3")
                         .arg(read.Read())
                         .arg(read.stored)
                         .arg(file.isEmpty() ? QString("nothing printed") : file + " left as it was")
                  << Qt::endl;
    // A zero result leaves no link status to return, so the run ends with IoErr instead.
    if (read.result == 0)
        throw CliError(CliExit::IoErr, "unit-history: the read stopped on an error");
    return ctx.commResult("unit-history", read.result);
}

int runUnitHistory(CliContext& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    // --config and its value are taken out before the unknown-option check, so only FILE may
    // remain: none or one word.
    const std::optional<QString> config = TakeOption(args, "--config", kUsage);
    RefuseUnknownOptions(args, kUsage);
    RequireArgCount(args, 0, 1, kUsage);
    const QString file = args.value(0);
    QString why;
    // The text database is opened before any traffic with the unit, so its absence fails with 74
    // before anything is read.
    if (!OpenTextDatabase(&why))
        throw CliError(CliExit::IoErr, "cannot open the text database: " + why);

    VigilMemClass conf;
    if (config)
        conf = ReadConfigurationFile(*config);
    else if (const int status = ReadUnitConfiguration(ctx, conf, "unit-history"); status != CliExit::Ok)
        return status;

    UnitHistoryRead read = readHistory(ctx, conf);
    if (!read.Complete())
        return incomplete(ctx, read, file);

    const EventColumns::TextSource texts = EventColumns::StoreTexts();
    EventTableModel list;
    list.setTitles(EventColumns::Titles(EventColumns::AckTitles, texts));
    list.Append(std::move(read.lines));
    if (file.isEmpty()) {
        // One output line per row, the text of a one-row selection.
        for (int row = 0; row < list.Count(); ++row) ctx.out() << list.RowsText({row}) << '\n';
        ctx.out().flush();
        return CliExit::Ok;
    }
    // A failed save gives 73 with the path, the description and the error number of the failure.
    if (const std::optional<HistoryFailure> failure = SaveHistoryFile(file, list))
        throw CliError(CliExit::CantCreate, QString("cannot write %1: %2 (error %3)")
                                                .arg(failure->path, failure->description)
                                                .arg(failure->number));
    return CliExit::Ok;
}

}  // namespace

CliCommand UnitHistoryCliCommand() {
    return {"unit-history", kUsage,
            "print the events the unit keeps (or write them to a history file), without acknowledging them",
            runUnitHistory};
}
