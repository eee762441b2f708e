// The printer layer: the PDF device comes first and is the default when no printer is installed.
#include <gtest/gtest.h>

#include "PreviewDocument.h"
#include "PrinterDevices.h"

namespace {

// SetPrinterListSource returns the source it replaces; the struct keeps it and puts it back on
// destruction, so the fixed list lasts only for one scope.
struct InstalledPrinters {
    explicit InstalledPrinters(QStringList names)
        : previous(PrinterDevices::SetPrinterListSource([names] { return names; })) {}
    ~InstalledPrinters() { PrinterDevices::SetPrinterListSource(previous); }
    PrinterDevices::PrinterListSource previous;
};

}  // namespace

TEST(PrinterDevices, OnlyThePdfDeviceWithoutPrinters) {
    // With the empty list that main installs, the PDF device is the only and the default device,
    // and its printable area is the whole sheet.
    EXPECT_EQ(PrinterDevices::DeviceNames(), QStringList{"PDF file"});
    EXPECT_EQ(PrinterDevices::DefaultDeviceName(), "PDF file");
    const PageGeometry portrait = PrinterDevices::Geometry("PDF file", ePrtOrientPortrait);
    EXPECT_EQ(portrait.sheetMm, QSizeF(210, 297));
    EXPECT_EQ(portrait.printableMm, QRectF(0, 0, 210, 297));
    const PageGeometry landscape = PrinterDevices::Geometry("PDF file", ePrtOrientLandscape);
    // Landscape swaps the sheet to 297 by 210.
    EXPECT_EQ(landscape.sheetMm, QSizeF(297, 210));
    EXPECT_EQ(landscape.orientation, ePrtOrientLandscape);
    EXPECT_EQ(PrinterDevices::DefaultFont().family, "Liberation Sans");
    EXPECT_DOUBLE_EQ(PrinterDevices::DefaultFont().sizePt, 10.0);
    EXPECT_EQ(PrinterDevices::DefaultOrientation(), ePrtOrientPortrait);
}

TEST(PrinterDevices, InstalledPrintersFollowThePdfDevice) {
    InstalledPrinters installed({"Office", "Workshop"});
    // Installed printers follow the PDF device in the order the source gives them.
    EXPECT_EQ(PrinterDevices::DeviceNames(), (QStringList{"PDF file", "Office", "Workshop"}));
    EXPECT_TRUE(PrinterDevices::IsInstalled("Workshop"));
    EXPECT_FALSE(PrinterDevices::IsInstalled("Basement"));
    EXPECT_EQ(PrinterDevices::DefaultDeviceName(), "Office");  // the platform names none of them

    PreviewDocument doc;
    EXPECT_EQ(doc.PrinterDeviceName(), "Office");
    doc.setPrinterDeviceName("Workshop");
    EXPECT_EQ(doc.PrinterDeviceName(), "Workshop");
    doc.setPrinterDeviceName("Basement");
    // An unknown name leaves the previous device in place; the PDF device can still be chosen by
    // name.
    EXPECT_EQ(doc.PrinterDeviceName(), "Workshop");
    doc.setPrinterDeviceName("PDF file");
    EXPECT_EQ(doc.PrinterDeviceName(), "PDF file");
}
