// report_pictures FOLDER
//
// Draws the first page of each report as the preview shows it and saves the pictures to FOLDER as
// report-config.png and report-history.png (scripts/report-pictures.sh, for the README). Runs on any
// Qt platform, the offscreen one included, and gives the same pictures at every run (the footers'
// print date is fixed): a private data directory with the delivered databases, the user's language
// English, a demonstration company (name, address and logo); the configuration report of the
// delivered demo.cfg; the history report of a demonstration day on that site: an alarm and its return
// to normal on every channel of the site that has a scribe text, written to a history file by the
// monitor's logger and read back as the history lists read it.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "ConfigReport.h"
#include "DataDirectory.h"
#include "EventColumns.h"
#include "EventLineBuilder.h"
#include "EventTableModel.h"
#include "EventTime.h"
#include "Global.h"
#include "HistoPrint.h"
#include "HistoryFile.h"
#include "HistoryLogger.h"
#include "PageReplay.h"
#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "PrinterDevices.h"

namespace {

constexpr double kPixelsPerMm = 4;  // about 100 dots per inch: an A4 page of 840 x 1188 pixels
// The footers' print date, the evening of the demonstration day: the same pictures at every run.
const QDateTime kPrintDate(QDate(2024, 5, 12), QTime(18, 0));

int fail(const QString& why) {
    QTextStream(stderr) << "report_pictures: " << why << Qt::endl;
    return 1;
}

QImage demoLogo() {
    QImage logo(240, 240, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    p.drawRoundedRect(QRectF(10, 10, 220, 220), 36, 36);
    p.setPen(Qt::white);
    QFont font("Liberation Sans");
    font.setPixelSize(96);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(10, 10, 220, 220), Qt::AlignCenter, "AS");
    return logo;
}

// The demonstration company in the settings database, its logo in the data directory.
bool setDemoCompany(const QDir& data) {
    return demoLogo().save(data.filePath("logo.png")) && WriteConfig("20", "ACME Alarm Systems") &&
           WriteConfig("21", "1 Main Street\r\n12345 Springfield") && WriteConfig("22", "logo.png");
}

// The page of a document as the viewer draws it, on a white sheet.
QImage pageImage(const PreviewDocument& doc, int index) {
    const PreviewPage& page = doc.Page(index);
    const QSizeF sheet = page.Geometry().sheetMm * kPixelsPerMm;
    QImage image(sheet.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ReplayPage(page, doc.Resources(), painter, kPixelsPerMm,
               page.Geometry().printableMm.topLeft() * kPixelsPerMm);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

// A demonstration day: from 07:00, every 17 minutes an alarm on the next channel of the site that has
// a scribe text, back to normal 6 minutes later; the events in time order.
std::vector<EventRecord> demoDay(const VigilMemClass& conf) {
    std::vector<EventRecord> events;
    const int64_t start = EventTime::FromDateTime(QDate(2024, 5, 12), QTime(7, 0));
    int alarm = 0;
    for (int m = 0; m < 64; ++m)
        for (int c = 0; c < 24; ++c) {
            if (conf.ModuleType(m) == 0 || conf.ScribSpeText(m, c) <= 0)
                continue;
            EventRecord e;
            e.ModuleNum = uint8_t(m + 1);
            e.ModuleTypeCode = uint8_t(conf.ModuleType(m));
            e.VoieNum = uint8_t(c + 1);
            e.EventCode = 0xF2;
            e.EventTime = start + int64_t(alarm++) * 17 * 60;
            events.push_back(e);
            e.EventCode = 0xF0;
            e.EventTime += 6 * 60;
            events.push_back(e);
        }
    std::stable_sort(events.begin(), events.end(),
                     [](const EventRecord& a, const EventRecord& b) { return a.EventTime < b.EventTime; });
    return events;
}

// The demonstration day's history file in `folder`, written by the monitor's logger; its path.
QString writeDemoHistory(const VigilMemClass& conf, const QString& folder) {
    const EventColumns::TextSource texts = EventColumns::StoreTexts();
    const EventLineBuilder lines(&conf, texts);
    HistoryLogger logger(folder, 0, EventColumns::Titles(EventColumns::AckTitles, texts).join('\t'));
    for (const EventRecord& e : demoDay(conf)) logger.WriteLineToLog(e, lines.MakeEventToString(e));
    if (!logger.CloseLog().AllWritten())
        return {};
    return logger.LastFileName();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2)
        return fail("usage: report_pictures FOLDER");
    const QDir out(QString::fromLocal8Bit(argv[1]));
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });

    QTemporaryDir dataDir;
    const QDir data(dataDir.path());
    const QDir delivered(QStringLiteral(TAVO_BIN_DIR));
    for (const char* name : {"tavo1.dat", "tavo2.dat"})
        if (!QFile::copy(delivered.filePath(name), data.filePath(name)))
            return fail(QString("%1 is missing from %2").arg(name, delivered.path()));
    DataDirectory::SetOverride(data.path());
    DataDirectory::Reset();
    SetCurrentLanguage("English");
    if (!setDemoCompany(data))
        return fail("cannot set the demonstration company");

    VigilMemClass conf;
    if (conf.ReadFromFile(delivered.filePath("demo.cfg")) != 0)
        return fail("cannot read demo.cfg");
    PreviewDocument configDoc;
    ConfigReportInputs inputs = ConfigReport::InputsFromStores(conf);
    inputs.printDate = kPrintDate;
    ConfigReport(std::move(inputs)).DoPrintConfig(configDoc);
    if (configDoc.PageCount() == 0 || !pageImage(configDoc, 0).save(out.filePath("report-config.png")))
        return fail("cannot write " + out.filePath("report-config.png"));

    const QString history = writeDemoHistory(conf, data.path());
    EventTableModel list;
    list.setTitles(EventColumns::Titles(EventColumns::AckTitles, EventColumns::StoreTexts()));
    if (history.isEmpty() || LoadHistoryFile(history, list))
        return fail("cannot write and read back the demonstration history");
    PreviewDocument historyDoc;
    historyDoc.setDocTitle(QFileInfo(history).fileName());
    PrintHistoClass report;
    report.setHistoView(HistoPrint::TableOf(list));
    report.setPreview(&historyDoc);
    report.setPrintDate(kPrintDate);
    report.DoPrintHisto();
    if (historyDoc.PageCount() == 0 || !pageImage(historyDoc, 0).save(out.filePath("report-history.png")))
        return fail("cannot write " + out.filePath("report-history.png"));
    CloseStores();
    return 0;
}
