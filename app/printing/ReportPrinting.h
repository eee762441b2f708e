#pragma once

#include <QString>
#include <functional>

class PreviewDocument;

// Printing a report from a window, once the user has confirmed the printer (the print settings'
// printer page): the report is built on a page document whose output is the device (Output 1), the
// device of the settings, or the system's default when that one is not installed. On the "PDF file"
// device the user first chooses the file (filter text 20005, title text 20006, proposing
// `proposedName` in the last folder used); cancelling prints nothing. The pages stream to the device
// as they are built, with the hourglass; the job takes effect when the report is complete, and a
// report that fails leaves no file and no half job. Errors are reported under `where`.
//
// `build` prepares the document from the settings and builds the report (DoPrintConfig,
// DoPrintHisto). True when the report was printed.
bool PrintReport(const QString& where, const QString& deviceName, const QString& proposedName,
                 const std::function<void(PreviewDocument& doc)>& build);

// The device a document prints on when the settings name `deviceName`: that device when it is
// installed, else the system's default (as the document's own device selection does).
QString EffectiveDevice(const QString& deviceName);
