/*
 * Tests the window-placement object by saving widgets' placement to a private ini file and
 * checking what comes back, both through the ini keys (read with IniParamInstance) and through the
 * restored widget. Each widget's object name is its ini section, and each test gets a fresh
 * temporary directory, so sections never carry over between tests. The cases cover every show
 * state, clamping of off-screen rectangles, the simpler StorePos/RestorePos keys, MDI children
 * kept inside their area's viewport, toggling the stay-on-top flag, and the number 1024 raised for
 * a null pointer or a widget that is not a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "IniParam.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"
#include "WinPlace.h"

namespace {

// Bound once at namespace scope and used by every test; the tests pass the ini path explicitly on
// each call rather than configuring this object.
WinPlace& places = WinPlaceInstance();

// Formats a rectangle as "x,y wxh" so a failed comparison prints readable geometry, e.g. QRect(40,
// 30, 320, 200) gives "40,30 320x200".
std::string Show(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

class WinPlaceTest : public ::testing::Test {
protected:
    // Without a valid temporary directory, Ini() would name a path that cannot be written and
    // every ini check would fail for an unrelated reason.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // The file is only created by the first write, which OnlyAFormIsAccepted relies on to prove
    // that refused calls wrote nothing.
    QString Ini() const { return dir_.filePath("tavo.ini"); }
    QString Key(const QString& section, const QString& key) {
        return IniParamInstance().GetPrivateParam(section, key, "<none>", Ini());
    }
    // Plants keys directly so tests can restore placements the code under test never saved; keys
    // already in the section are kept.
    void Set(const QString& section, const QList<std::pair<QString, QString>>& items) {
        IniParamInstance().SetPrivateParams(section, items, Ini());
    }
    // An unparented widget, so it is a top-level window; its object name is the section WinPlace
    // reads and writes.
    static std::unique_ptr<QWidget> Window(const char* name) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(name);
        return w;
    }
    // The available geometry excludes areas reserved by the desktop, and is the rectangle the
    // clamping expectations below are computed from.
    static QRect Screen() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QTemporaryDir dir_;
};

TEST_F(WinPlaceTest, APlacementComesBackInEveryShowState) {
    struct Case {
        const char* what;
        Qt::WindowStates state;
        const char* flags;
        const char* showCmd;
    };
    // From the table: ShowCmd is 1 for normal, 3 for maximised and 2 for minimised, and Flags is 2
    // only when a window minimised from the maximised state is saved.
    const Case cases[] = {
        {"normal", Qt::WindowNoState, "0", "1"},
        {"maximised", Qt::WindowMaximized, "0", "3"},
        {"minimised", Qt::WindowMinimized, "0", "2"},
        {"minimised from maximised", Qt::WindowMinimized | Qt::WindowMaximized, "2", "2"},
    };
    const QRect normal(40, 30, 320, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto saved = Window("wSaved");
        saved->setGeometry(normal);
        saved->setWindowState(c.state);
        saved->show();
        places.SaveWindow(saved.get(), Ini());
        EXPECT_EQ(Key("wSaved", "Flags"), c.flags);
        EXPECT_EQ(Key("wSaved", "ShowCmd"), c.showCmd);
        // NormG and NormH are left and top, while NormD and NormB are right and bottom as left +
        // width and top + height: 40 + 320 = 360, 30 + 200 = 230.
        EXPECT_EQ(Key("wSaved", "NormG"), "40");
        EXPECT_EQ(Key("wSaved", "NormH"), "30");
        EXPECT_EQ(Key("wSaved", "NormD"), "360");
        EXPECT_EQ(Key("wSaved", "NormB"), "230");
        // None of these cases produce a minimised or maximised position, so all four keys hold -1.
        for (const char* key : {"MinX", "MinY", "MaxX", "MaxY"}) EXPECT_EQ(Key("wSaved", key), "-1") << key;

        // A second widget with the same object name reads the same section; its 0,0 100x100 start
        // must be replaced by the saved rectangle.
        auto restored = Window("wSaved");
        restored->setGeometry(0, 0, 100, 100);
        places.RestoreWindow(restored.get(), Ini());
        restored->show();
        // Only the minimised and maximised bits are compared, and the minimised-from-maximised
        // case must get both back.
        EXPECT_EQ(restored->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.state);
        // normalGeometry checks the saved normal rectangle even when the restored window is
        // minimised or maximised.
        EXPECT_EQ(Show(restored->normalGeometry()), Show(normal));
    }
}

TEST_F(WinPlaceTest, AWindowNeverSavedIsLeftAsItIs) {
    auto w = Window("wNever");
    w->setGeometry(70, 80, 300, 200);
    places.RestoreWindow(w.get(), Ini());
    EXPECT_EQ(w->geometry(), QRect(70, 80, 300, 200));
    EXPECT_EQ(w->windowState(), Qt::WindowNoState);
}

TEST_F(WinPlaceTest, APlacementOffTheScreenComesBackOnIt) {
    const QRect screen = Screen();
    struct Case {
        const char* what;
        QRect saved;
        bool fixedSize;
        QRect expected;
    };
    // Clamping keeps the size and moves the window just inside: QRect::right() is left + width -
    // 1, so a 300-wide window ends on the screen's right edge when its left is right() + 1 - 300.
    // A window larger than the screen is shrunk to the screen, and a fixed-size one keeps 250x150
    // and goes to the top-left corner.
    const Case cases[] = {
        {"far right and down",
         {screen.right() + 500, screen.bottom() + 500, 300, 200},
         false,
         {screen.right() + 1 - 300, screen.bottom() + 1 - 200, 300, 200}},
        {"above and left", {-1000, -1000, 300, 200}, false, {screen.x(), screen.y(), 300, 200}},
        {"larger than the screen", {-10, -10, screen.width() + 400, screen.height() + 400}, false, screen},
        {"larger, fixed size",
         {-10, -10, screen.width() + 400, screen.height() + 400},
         true,
         {screen.x(), screen.y(), 250, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // NormD and NormB are written as left + width and top + height, the same form SaveWindow
        // produces.
        Set("wLost", {{"Flags", "0"},
                      {"ShowCmd", "1"},
                      {"NormG", QString::number(c.saved.left())},
                      {"NormH", QString::number(c.saved.top())},
                      {"NormD", QString::number(c.saved.left() + c.saved.width())},
                      {"NormB", QString::number(c.saved.top() + c.saved.height())}});
        auto w = Window("wLost");
        // Fixing the size before the restore means the restore can move but not resize the window.
        if (c.fixedSize)
            w->setFixedSize(250, 150);
        places.RestoreWindow(w.get(), Ini());
        EXPECT_EQ(Show(w->geometry()), Show(c.expected));
    }
}

// StorePos uses other keys than SaveWindow: X and Y for position, L for width, H for height and
// Max as "True" or "False".
TEST_F(WinPlaceTest, StorePosWritesOnlyMaxForAMaximisedWindow) {
    auto w = Window("wPos");
    w->setGeometry(50, 60, 300, 200);
    w->show();
    places.StorePos(w.get(), Ini());
    // X and Y are compared with the widget's position after show rather than with the requested
    // 50,60.
    EXPECT_EQ(Key("wPos", "X"), QString::number(w->x()));
    EXPECT_EQ(Key("wPos", "Y"), QString::number(w->y()));
    EXPECT_EQ(Key("wPos", "L"), "300");
    EXPECT_EQ(Key("wPos", "H"), "200");
    EXPECT_EQ(Key("wPos", "Max"), "False");

    auto big = Window("wBig");
    big->showMaximized();
    places.StorePos(big.get(), Ini());
    // For a maximised window only Max is written; position and size keys stay absent.
    for (const char* key : {"X", "Y", "H", "L"}) EXPECT_EQ(Key("wBig", key), "<none>") << key;
    EXPECT_EQ(Key("wBig", "Max"), "True");
}

TEST_F(WinPlaceTest, RestorePosMovesResizesCentresAndMaximises) {
    const QRect screen = Screen();
    struct Case {
        const char* what;
        QList<std::pair<QString, QString>> keys;
        bool fixedSize;
        // From the cases: a non-numeric or missing size keeps the widget's 200x100, a missing X
        // centres the window, Max is taken as true for "True" and for "Vrai", and an off-screen
        // position is pulled back to the left and bottom edges.
        QRect expected;  // position and size; a null rectangle: centred
        bool maximized;
    };
    const Case cases[] = {
        {"all four",
         {{"X", "30"}, {"Y", "40"}, {"H", "150"}, {"L", "260"}, {"Max", "False"}},
         false,
         {30, 40, 260, 150},
         false},
        {"a fixed size keeps its size",
         {{"X", "30"}, {"Y", "40"}, {"H", "150"}, {"L", "260"}},
         true,
         {30, 40, 250, 150},
         false},
        {"no size", {{"X", "30"}, {"Y", "40"}, {"H", "tall"}}, false, {30, 40, 200, 100}, false},
        {"no X: centred", {{"Y", "40"}, {"H", "150"}, {"L", "260"}}, false, {}, false},
        {"maximised", {{"X", "30"}, {"Y", "40"}, {"Max", "True"}}, false, {30, 40, 200, 100}, true},
        {"maximised, French", {{"X", "30"}, {"Y", "40"}, {"Max", "Vrai"}}, false, {30, 40, 200, 100}, true},
        {"off the screen",
         {{"X", "-900"}, {"Y", "99999"}},
         false,
         {screen.x(), screen.bottom() + 1 - 100, 200, 100},
         false},
    };
    // A counter gives each case its own section, wRestore1, wRestore2 and so on, because Set only
    // adds keys and a shared section would keep keys from earlier cases.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = "wRestore" + QString::number(++n);
        Set(name, c.keys);
        // Window takes a const char*; the temporary Latin-1 byte array lives until the end of this
        // statement, long enough for setObjectName to take the name.
        auto w = Window(name.toLatin1().constData());
        if (c.fixedSize)
            w->setFixedSize(250, 150);
        else
            w->resize(200, 100);
        places.RestorePos(w.get(), Ini());
        // Centring puts the 200x100 widget in the middle of the available screen, e.g. a 1920x1080
        // screen at 0,0 gives (1920 - 200) / 2 = 860 and (1080 - 100) / 2 = 490.
        const QRect expected = c.expected.isNull() ? QRect(screen.x() + (screen.width() - 200) / 2,
                                                           screen.y() + (screen.height() - 100) / 2, 200, 100)
                                                   : c.expected;
        EXPECT_EQ(Show(QRect(w->pos(), w->size())), Show(expected));
        EXPECT_EQ(bool(w->windowState() & Qt::WindowMaximized), c.maximized);
    }
}

TEST_F(WinPlaceTest, AChildWindowIsPlacedInsideItsFrame) {
    QMdiArea area;
    // Without this option, adding a subwindow while another is maximised would maximise the new
    // one too, and the later geometry checks on it would fail.
    area.setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area.resize(600, 400);
    area.show();
    auto* child = area.addSubWindow(new QLabel("child"));
    child->widget()->setObjectName("wChild");
    child->setGeometry(20, 30, 200, 120);
    child->show();
    places.SaveWindow(child, Ini());
    EXPECT_EQ(Key("wChild", "NormD"), "220");  // named after its widget

    // Maximised, the child keeps the normal rectangle saved before.
    child->showMaximized();
    places.SaveWindow(child, Ini());
    EXPECT_EQ(Key("wChild", "ShowCmd"), "3");
    EXPECT_EQ(Key("wChild", "NormD"), "220");

    auto* again = area.addSubWindow(new QLabel("again"));
    again->widget()->setObjectName("wChild");
    again->show();
    // Only ShowCmd is replaced; the normal rectangle 20,30 to 220,150 saved earlier is what the
    // restore uses.
    Set("wChild", {{"ShowCmd", "1"}});
    places.RestoreWindow(again, Ini());
    EXPECT_EQ(Show(again->geometry()), Show(QRect(20, 30, 200, 120)));

    // The planted rectangle is 300x150, from 500..800 and -50..100; the restore moves it so its
    // right edge meets the viewport's right edge and its top is at 0, keeping the size.
    Set("wChild", {{"NormG", "500"}, {"NormH", "-50"}, {"NormD", "800"}, {"NormB", "100"}});
    places.RestoreWindow(again, Ini());
    const QRect inside = area.viewport()->rect();
    EXPECT_EQ(Show(again->geometry()), Show(QRect(inside.right() + 1 - 300, 0, 300, 150)));

    // For a child window, centring uses the area's viewport and the subwindow's frame size, with
    // integer division rounding down.
    places.CentrerEcran(again);
    EXPECT_EQ(again->pos(), QPoint((inside.width() - again->frameGeometry().width()) / 2,
                                   (inside.height() - again->frameGeometry().height()) / 2));
}

TEST_F(WinPlaceTest, TopmostChangesNeitherPlaceNorVisibility) {
    auto w = Window("wTop");
    w->setGeometry(60, 70, 300, 200);
    w->show();
    // Changing window flags in Qt can hide a widget, so the test checks that visibility and
    // geometry survive both changes.
    places.SetToTopmost(w.get());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(60, 70, 300, 200));
    places.SetToNotTopmost(w.get());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(60, 70, 300, 200));
}

TEST_F(WinPlaceTest, OnlyAFormIsAccepted) {
    QWidget window;
    auto* button = new QPushButton(&window);
    // Both a null pointer and a button parented to another widget must be refused on every call
    // with the same number.
    for (QWidget* notAForm : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(button)}) {
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.SaveWindow(notAForm, Ini()); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.RestoreWindow(notAForm, Ini()); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.StorePos(notAForm, Ini()); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.RestorePos(notAForm, Ini()); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.CentrerEcran(notAForm); }), 1024);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { places.SetToTopmost(notAForm); }), 1024);
    }
    // No refused call may create the ini file.
    EXPECT_FALSE(QFile::exists(Ini()));
}

}  // namespace
