#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "FontSpec.h"
#include "PageGeometry.h"

// The printer layer: the devices a document can go to. The "PDF file" device (an A4 sheet, printable
// to its edges) is always offered, first; the printers installed on the system follow in the
// platform's order. With no printer installed the PDF device is the default.
namespace PrinterDevices {

// The device name of the PDF device.
QString PdfDeviceName();
bool IsPdfDevice(const QString& deviceName);

// Every device: the PDF device, then the installed printers.
QStringList DeviceNames();
bool IsInstalled(const QString& deviceName);

// The system's default printer, or the PDF device when there is none.
QString DefaultDeviceName();
// The font reports use when the settings name none: Liberation Sans 10 pt, for every device.
FontSpec DefaultFont();
// The orientation of a new document: portrait.
int DefaultOrientation();

// The sheet and printable area of a device in an orientation (measured once per device).
PageGeometry Geometry(const QString& deviceName, int orientation);

// Where the names of the installed printers come from: the platform's list unless replaced (tests).
// Returns the previous source; an empty source restores the platform's.
using PrinterListSource = std::function<QStringList()>;
PrinterListSource SetPrinterListSource(PrinterListSource source);

}  // namespace PrinterDevices
