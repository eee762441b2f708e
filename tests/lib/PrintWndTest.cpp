/*
 * Tests window capture through the shared PrintWnd instance: whole forms, rectangles, client
 * areas, MDI children, and the active window copied to the clipboard. It also checks that objects
 * which are not forms are refused. Every test shows a real window and waits until it is exposed or
 * active before grabbing, since capture reads what has been drawn. TwoColours gives a known
 * picture, red above and blue below, so single pixel probes confirm both cropping and orientation.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "PrintWnd.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

// A single instance serves every test.
PrintWnd& capture = PrintWndInstance();

// A window painted in two colours: its top half red, its bottom half blue.
class TwoColours : public QWidget {
public:
    // Zero margins and spacing make the two halves meet exactly at half height, with no background
    // showing between them.
    explicit TwoColours(QWidget* parent = nullptr) : QWidget(parent) {
        setAutoFillBackground(true);
        auto* top = new QWidget(this);
        auto* bottom = new QWidget(this);
        Fill(top, Qt::red);
        Fill(bottom, Qt::blue);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(top);
        layout->addWidget(bottom);
    }

private:
    // A child widget paints its Window palette colour only when autoFillBackground is on.
    static void Fill(QWidget* w, QColor colour) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
};

QColor At(const QPixmap& picture, int x, int y) {
    return picture.toImage().pixelColor(x, y);
}

TEST(PrintWnd, AFormIsCapturedAsItIsDrawn) {
    TwoColours form;
    form.setGeometry(10, 10, 200, 100);
    form.show();
    // Capturing before the window is exposed could grab pixels that were never drawn.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const QPixmap picture = capture.CaptureForm(&form);
    ASSERT_EQ(picture.size(), QSize(200, 100));
    // The form is 100 pixels high, so y 10 is in the red half and y 90 in the blue half.
    EXPECT_EQ(At(picture, 100, 10), QColor(Qt::red));
    EXPECT_EQ(At(picture, 100, 90), QColor(Qt::blue));

    // A rectangle of it: the bottom right quarter is blue only; what lies outside is cut away.
    const QPixmap corner = capture.CaptureWindow(&form, false, 100, 50, 500, 500);
    ASSERT_EQ(corner.size(), QSize(100, 50));
    EXPECT_EQ(At(corner, 0, 0), QColor(Qt::blue));
    EXPECT_TRUE(capture.CaptureWindow(&form, false, 300, 300, 10, 10).isNull());
}

TEST(PrintWnd, OnlyThePartInsideTheScreenIsCaptured) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TwoColours form;
    // screen.right() + 1 is the first column past the screen. Starting 80 pixels before it with a
    // width of 200 leaves 80 columns visible.
    form.setGeometry(screen.right() + 1 - 80, 10, 200, 100);  // 120 pixels beyond the right edge
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(capture.CaptureForm(&form).size(), QSize(80, 100));
}

TEST(PrintWnd, TheClientAreaIsTheMainWindowsCentralWidget) {
    QMainWindow main;
    main.setGeometry(10, 10, 300, 200);
    auto* central = new TwoColours;
    main.setCentralWidget(central);
    main.menuBar()->addMenu("File");
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    // The client area is the central widget. Passing true to CaptureWindow selects it too and
    // clips the oversized request to its size, while CaptureForm keeps the full 300x200.
    const QPixmap client = capture.CaptureClient(&main);
    EXPECT_EQ(client.size(), central->size());
    EXPECT_LT(client.height(), 200);  // the menu bar is not part of it
    // A pixel near the top is red, so the client capture starts at the central widget and not at
    // the menu bar.
    EXPECT_EQ(At(client, 5, 2), QColor(Qt::red));
    EXPECT_EQ(capture.CaptureWindow(&main, true, 0, 0, 1000, 1000).size(), central->size());
    EXPECT_EQ(capture.CaptureForm(&main).size(), QSize(300, 200));
}

TEST(PrintWnd, AChildWindowIsAForm) {
    QMdiArea area;
    area.resize(400, 300);
    auto* child = area.addSubWindow(new TwoColours);
    child->setGeometry(0, 0, 200, 150);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // A QMdiSubWindow counts as a form, and its client area is the widget it wraps.
    EXPECT_EQ(capture.CaptureForm(child).size(), QSize(200, 150));
    EXPECT_EQ(capture.CaptureClient(child).size(), child->widget()->size());
}

TEST(PrintWnd, TheActiveWindowGoesToTheClipboard) {
    TwoColours form;
    form.setGeometry(10, 10, 120, 60);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const QPixmap picture = capture.CaptureActiveWindow();
    ASSERT_EQ(picture.size(), QSize(120, 60));
    // CopyToClipboard reports success. A null pixmap is refused and leaves the previous image on
    // the clipboard.
    ASSERT_TRUE(capture.CopyToClipboard(picture));
    EXPECT_EQ(QGuiApplication::clipboard()->image(), picture.toImage());
    EXPECT_FALSE(capture.CopyToClipboard(QPixmap()));
    EXPECT_EQ(QGuiApplication::clipboard()->image(), picture.toImage());
}

TEST(PrintWnd, WhatIsNotAFormIsRefused) {
    QWidget form;
    auto* button = new QPushButton(&form);
    // Both null and a child button are refused by CaptureForm and CaptureClient. CaptureWindow
    // refuses only null, with another number, and captures any widget.
    for (QWidget* notAForm : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(button)}) {
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { capture.CaptureForm(notAForm); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { capture.CaptureClient(notAForm); }), 1024);
    }
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { capture.CaptureWindow(nullptr, false, 0, 0, 1, 1); }), 5);
    button->resize(40, 20);
    EXPECT_EQ(capture.CaptureWindow(button, false, 0, 0, 40, 20).size(), QSize(40, 20));  // any widget
}

}  // namespace
