// A window's picture printed alone on a page, through the printer layer's PDF device.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include "DevicePrinter.h"
#include "PdfTools.h"
#include "PrintWnd.h"
#include "PrinterDevices.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

// A white picture with its top-left quarter dark blue, so the page has something visible.
QPixmap picture(int width, int height) {
    QPixmap p(width, height);
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.fillRect(0, 0, width / 2, height / 2, Qt::darkBlue);
    return p;
}

TEST(PicturePrint, APictureIsPrintedOnOnePageTurnedToItsShape) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QSize size;
        bool landscape;
    } cases[] = {
        {"wide", {800, 300}, true},
        {"tall", {300, 800}, false},
    };
    for (const auto& c : cases) {
        // A fresh printer for each case, writing its own PDF, so one case's orientation cannot
        // carry into the next.
        DevicePrinter printer(PrinterDevices::PdfDeviceName());
        const QString path = dir.filePath(QString("%1.pdf").arg(c.name));
        printer.setPdfFileName(path);
        PrintWndInstance().PrintPictureToFitPage(&printer, picture(c.size.width(), c.size.height()));
        ASSERT_EQ(PdfPageCount(path), 1) << c.name;
        const QSizeF page = PdfPageSize(path, 1);
        // The page turns to the picture's shape: 800 by 300 gives a page wider than tall, and 300
        // by 800 a tall one.
        EXPECT_EQ(page.width() > page.height(), c.landscape) << c.name;
    }
}

TEST(PicturePrint, NothingIsPrintedOfAPictureWithoutSurfaceOrOnWhatIsNoPrinter) {
    QTemporaryDir dir;
    DevicePrinter printer(PrinterDevices::PdfDeviceName());
    printer.setPdfFileName(dir.filePath("empty.pdf"));
    // A null pixmap raises 5 before any output, so no PDF is created.
    EXPECT_EQ(
        RaisedNumber<RunTimeError>([&] { PrintWndInstance().PrintPictureToFitPage(&printer, QPixmap()); }),
        5);
    EXPECT_FALSE(QFile::exists(dir.filePath("empty.pdf")));
    QObject notAPrinter;
    // A plain QObject is not a printer and raises 1025, and the folder stays empty.
    EXPECT_EQ(RaisedNumber<RunTimeError>(
                  [&] { PrintWndInstance().PrintPictureToFitPage(&notAPrinter, picture(10, 10)); }),
              1025);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

}  // namespace
