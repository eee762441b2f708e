/*
 * Prints a report inside Trapped on the device the settings resolve to. For the PDF device it
 * first asks for a file name, then builds the report on a fresh document whose output is the
 * printer, with the wait cursor shown for the whole build.
 */
#include "ReportPrinting.h"

#include <QApplication>

#include "ErrorHandling.h"
#include "Global.h"
#include "MessageBoxes.h"
#include "PreviewDocument.h"
#include "PrinterDevices.h"

namespace {

// The hourglass for the time of a print.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restored in the destructor, so the normal cursor returns also when build throws.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString EffectiveDevice(const QString& deviceName) {
    return PrinterDevices::IsInstalled(deviceName) ? deviceName : PrinterDevices::DefaultDeviceName();
}

bool PrintReport(const QString& where, const QString& deviceName, const QString& proposedName,
                 const std::function<void(PreviewDocument& doc)>& build) {
    return Trapped(where, false, [&] {
        QString pdfFile;
        // Resolved as the document resolves it, so an uninstalled name that falls back to a PDF
        // default still asks for a file.
        if (PrinterDevices::IsPdfDevice(EffectiveDevice(deviceName))) {
            pdfFile = GetFileName(GetText("20005"), true, proposedName, QString(), GetText("20006"), 2);
            // An empty name means the file dialog was cancelled: nothing is built and the result
            // is false.
            if (pdfFile.isEmpty())
                return false;
        }
        WaitCursor hourglass;
        PreviewDocument doc;
        doc.setOutput(ePrtDestPrinter);
        doc.setPdfFileName(pdfFile);
        build(doc);
        return true;
    });
}
