/*
 * Lists the devices a document can go to and measures their sheets. The PDF device always comes
 * first, followed by the installed printers from a replaceable source. That source is shared state
 * guarded by a mutex. Geometry gives the PDF device an edge-to-edge sheet and asks a printer for
 * its page layout. It falls back to that same sheet when the printer is unknown or reports an
 * empty area, and caches each result per device and orientation.
 */
#include "PrinterDevices.h"

#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <mutex>

namespace PrinterDevices {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

PrinterListSource& source() {
    static PrinterListSource s;
    return s;
}

QStringList installedPrinters() {
    PrinterListSource s;
    {
        std::lock_guard lock(sourceMutex());
        // The source is copied under the lock and called outside it. A slow source then does not
        // block SetPrinterListSource, and a source that calls SetPrinterListSource does not
        // deadlock. An empty source falls back to the platform's list.
        s = source();
    }
    return s ? s() : QPrinterInfo::availablePrinterNames();
}

PageGeometry a4(int orientation) {
    // Starts from PageGeometry's default sheet, turned for landscape, with the whole sheet
    // printable.
    PageGeometry g;
    g.orientation = orientation == ePrtOrientLandscape ? ePrtOrientLandscape : ePrtOrientPortrait;
    if (g.orientation == ePrtOrientLandscape)
        g.sheetMm.transpose();
    g.printableMm = QRectF(QPointF(0, 0), g.sheetMm);
    return g;
}

// A printer's sheet and printable area, from its default page size and its smallest margins.
PageGeometry printerGeometry(const QString& name, int orientation) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return a4(orientation);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageOrientation(orientation == ePrtOrientLandscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    const QPageLayout layout = printer.pageLayout();
    PageGeometry g;
    g.orientation = orientation == ePrtOrientLandscape ? ePrtOrientLandscape : ePrtOrientPortrait;
    g.sheetMm = layout.fullRect(QPageLayout::Millimeter).size();
    g.printableMm = layout.paintRect(QPageLayout::Millimeter);
    // A printer that reports an empty sheet or printable area gets the PDF device's sheet instead.
    if (g.sheetMm.isEmpty() || g.printableMm.isEmpty())
        return a4(orientation);
    return g;
}

}  // namespace

QString PdfDeviceName() {
    return QStringLiteral("PDF file");
}

bool IsPdfDevice(const QString& deviceName) {
    return deviceName == PdfDeviceName();
}

QStringList DeviceNames() {
    return QStringList{PdfDeviceName()} + installedPrinters();
}

bool IsInstalled(const QString& deviceName) {
    return DeviceNames().contains(deviceName);
}

QString DefaultDeviceName() {
    const QStringList installed = installedPrinters();
    if (installed.isEmpty())
        return PdfDeviceName();
    const QString platformDefault = QPrinterInfo::defaultPrinterName();
    // The platform default counts only if it is in the installed list, which may come from a
    // replaced source; otherwise the first installed printer is used.
    return installed.contains(platformDefault) ? platformDefault : installed.first();
}

FontSpec DefaultFont() {
    return FontSpec{};
}

int DefaultOrientation() {
    return ePrtOrientPortrait;
}

PageGeometry Geometry(const QString& deviceName, int orientation) {
    if (IsPdfDevice(deviceName))
        return a4(orientation);
    static std::mutex cacheMutex;
    static QHash<QString, PageGeometry> cache;
    // The key combines name and orientation, for example "Office|2". Orientations -1 and 1 get
    // separate entries even though both measure portrait.
    const QString key = deviceName + QChar(u'|') + QString::number(orientation);
    {
        std::lock_guard lock(cacheMutex);
        const auto it = cache.constFind(key);
        if (it != cache.constEnd())
            return it.value();
    }
    // The lock is released while measuring, so two threads may measure the same printer at once;
    // the later insert overwrites the earlier one with an equal result.
    const PageGeometry g = printerGeometry(deviceName, orientation);
    std::lock_guard lock(cacheMutex);
    cache.insert(key, g);
    return g;
}

PrinterListSource SetPrinterListSource(PrinterListSource s) {
    std::lock_guard lock(sourceMutex());
    // The previous source is moved out and returned so a test can restore it.
    PrinterListSource previous = std::move(source());
    source() = std::move(s);
    return previous;
}

}  // namespace PrinterDevices
