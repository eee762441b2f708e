#pragma once

#include <QDateTime>
#include <atomic>
#include <vector>

#include "CompanyIdentity.h"
#include "PrintSettings.h"
#include "ReportTexts.h"
#include "VigilMemClass.h"

class PreviewDocument;

// Everything the configuration report prints, gathered before it is built (on the window's thread:
// the ini file, the text and settings databases), so that the build itself needs nothing else and
// may run on a worker.
struct ConfigReportInputs {
    VigilMemClass conf;       // the image to print (mclsConf), a copy of its own
    PrintSettings settings;   // PrintSettings::Read(ConfigReport)
    ReportTexts texts;        // ConfigReport::TextNumbers()
    CompanyIdentity company;  // the first page's logo, name and address
    QDateTime printDate;      // printed in every footer (mPrintDate)
};

// The configuration report (DoPrintConfig), drawn on a page document, for the screen (the document's
// Output 0) or a device (Output 1): a first page with the company's logo, name and address and the
// report title, then six sections: 1 general settings and printer codes, 2 library texts, 3 module
// map, 4 the channels of each module, 5 scribe settings, 6 mirrors. From page 2 a running header (the
// configuration file's name and a line), on every page the common footer (ReportPage.h). Positions in
// millimetres; the value column at MarginV.
//
// Where the layout would print something wrong it does the sound thing instead:
//   - a mirror whose target channel has no number (a free channel entry, a module type without
//     channel names) leaves the target's kind cell empty rather than naming the kind of a channel that
//     does not exist;
//   - a company name or address line is centred on the logo's axis but moved to stay on the page, and
//     a line wider than the page is wrapped: nothing is cut at the sheet's edge;
//   - true and false print as the words of texts 20003 and 20004 in the user's language;
//   - a report that fails abandons its print job (ReportPage::Run): no output file, no half job;
//   - the body starts under the title as well as under the address (three lines further), so that
//     the title is never printed over when the company block is short (no logo);
//   - no empty line precedes the first module of the scribe and mirror tables, as between the others.
// Errors (a picture or value the document refuses, the device's errors) are RunTimeError; Stopped
// (ReportPage.h) when `stop` is set during the build.
class ConfigReport {
public:
    explicit ConfigReport(ConfigReportInputs inputs);

    // The inputs as the program gathers them: the print settings of the ini file, the texts in the
    // current language, the company from the settings database, the time now.
    static ConfigReportInputs InputsFromStores(const VigilMemClass& conf);
    // The text numbers the report prints.
    static const std::vector<int>& TextNumbers();

    // The document's device, orientation, font, millimetres and margins from the settings: the part
    // that asks the printer layer, done on the window's thread before a build on a worker.
    void Prepare(PreviewDocument& doc) const;
    // StartDoc, the page-1 header, the six sections, EndDoc, on the document as prepared.
    void Build(PreviewDocument& doc, const std::atomic<bool>* stop = nullptr);
    // Prepare, then Build.
    void DoPrintConfig(PreviewDocument& doc);

    const ConfigReportInputs& Inputs() const { return in_; }

private:
    // Page events.
    void drawFirstPageHeader(PreviewDocument& doc);
    void drawRunningHeader(PreviewDocument& doc);
    void printIdentityLine(PreviewDocument& doc, const QString& text, double axis);
    // Sections.
    void printGeneralSettings(PreviewDocument& doc);
    void printLibraryTexts(PreviewDocument& doc);
    void printModuleMap(PreviewDocument& doc);
    void printChannels(PreviewDocument& doc, const std::atomic<bool>* stop);
    void printScribeSettings(PreviewDocument& doc, const std::atomic<bool>* stop);
    void printMirrors(PreviewDocument& doc, const std::atomic<bool>* stop);
    // Rows.
    void title(PreviewDocument& doc, int number, bool lineEnd);
    void row(PreviewDocument& doc, const QString& label, const QString& value);
    void codeRow(PreviewDocument& doc, int label, const QByteArray& code);
    QString text(int number) const { return in_.texts.Text(number); }
    QString yesNo(bool value) const;
    QString kindName(int module, int channel) const;

    ConfigReportInputs in_;
    double valueX_ = 120;    // mValueX
    double rightLimit_ = 0;  // mRightLimit
    double bodyTop_ = 0;     // mBodyTop
};
