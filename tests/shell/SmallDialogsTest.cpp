// The small dialogs: the after-edit question, the password prompt, the start window and the
// no-answer warning, driven through their real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <thread>
#include <vector>

#include "DataDirectory.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "GuiTestSupport.h"
#include "ReportRecorder.h"
#include "wAskForSave.h"
#include "wCommError.h"
#include "wPassword.h"
#include "wSplash.h"

namespace {

// With no option checked, SelectedOption reports -1, and a click on OK must produce exactly one
// beep while the dialog stays open.
TEST(AskForSave, OkWithoutAChoiceOnlyBeeps) {
    BeepCounter counter;
    wAskForSave window;
    window.show();
    EXPECT_EQ(window.SelectedOption(), -1);
    for (QRadioButton* option : window.optAskOption) EXPECT_FALSE(option->isChecked());

    QTest::mouseClick(window.cmdOk, Qt::LeftButton);
    EXPECT_EQ(counter.beeps, 1);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_Escape);  // no way out without a choice
    EXPECT_TRUE(window.isVisible());
}

// Each caption is looked up by its key: title 3000, frame 3100, OK 15, and the four options 3111
// to 3114 in the order of optAskOption.
TEST(AskForSave, TextsComeFromTheTextStore) {
    wAskForSave window;
    EXPECT_EQ(window.windowTitle(), GetText("3000"));
    EXPECT_EQ(window.frmAsk->title(), GetText("3100"));
    // i from 0 to 3 pairs optAskOption[0] with key 3111 and optAskOption[3] with key 3114.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window.optAskOption[i]->text(), GetText(QString::number(3111 + i)));
    EXPECT_EQ(window.cmdOk->text(), GetText("15"));
    EXPECT_FALSE(window.cmdOk->text().startsWith("#"));
}

// A fresh dialog is built for each of the four options, so no earlier choice stays checked. After
// OK the dialog is hidden and accepted, and SelectedOption returns that option's index. No round
// may beep.
TEST(AskForSave, AChoiceIsReadAfterOk) {
    BeepCounter counter;
    for (int choice = 0; choice < 4; ++choice) {
        wAskForSave window;
        window.show();
        ClickOption(window.optAskOption[choice]);
        QTest::mouseClick(window.cmdOk, Qt::LeftButton);
        EXPECT_FALSE(window.isVisible()) << choice;
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(window.SelectedOption(), choice);
    }
    EXPECT_EQ(counter.beeps, 0);
}

// Three dialogs are closed three ways. Return in the field sets mbOk and keeps the typed text. A
// click on cmdBoutons[0] and Escape both hide the dialog with mbOk false.
TEST(Password, OkAndCancelTellHowItWasClosed) {
    wPassword window;
    // The field is in password echo mode, so what is typed is masked on screen, yet Password()
    // still returns it as typed.
    EXPECT_EQ(window.txtPassword->echoMode(), QLineEdit::Password);
    window.show();
    QTest::keyClicks(window.txtPassword, "s3cret");
    QTest::keyClick(window.txtPassword, Qt::Key_Return);  // OK is the default button
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mbOk);
    EXPECT_EQ(window.Password(), "s3cret");

    wPassword cancelled;
    cancelled.show();
    QTest::keyClicks(cancelled.txtPassword, "x");
    QTest::mouseClick(cancelled.cmdBoutons[0], Qt::LeftButton);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_FALSE(cancelled.mbOk);

    wPassword escaped;
    escaped.show();
    QTest::keyClick(escaped.txtPassword, Qt::Key_Escape);
    EXPECT_FALSE(escaped.isVisible());
    EXPECT_FALSE(escaped.mbOk);
}

// SetAboutForm sets mbAbout, hides the password field and cmdBoutons[1], and shows
// lblManufacturer. Any key closes this form, and so does a click on a label.
TEST(Splash, AboutFormClosesOnAKeyOrAClick) {
    wSplash byKey;
    byKey.SetAboutForm();
    byKey.show();
    EXPECT_TRUE(byKey.mbAbout);
    EXPECT_FALSE(byKey.txtPassword->isVisible());
    EXPECT_FALSE(byKey.cmdBoutons[1]->isVisible());
    EXPECT_TRUE(byKey.lblManufacturer->isVisible());
    QTest::keyClick(&byKey, Qt::Key_A);
    EXPECT_FALSE(byKey.isVisible());

    wSplash byClick;
    byClick.SetAboutForm();
    byClick.show();
    QTest::mouseClick(byClick.lblCompany, Qt::LeftButton);  // a click anywhere on the window
    EXPECT_FALSE(byClick.isVisible());
}

// In the login form the visibility is the reverse of the about form. Neither a key nor a click on
// a label closes it. cmdBoutons[1] closes it with mbOk set and the typed password kept.
TEST(Splash, LoginFormIgnoresKeysAndClicksButNotItsButtons) {
    wSplash window;
    window.SetLoginForm();
    window.show();
    EXPECT_FALSE(window.mbAbout);
    EXPECT_TRUE(window.txtPassword->isVisible());
    EXPECT_FALSE(window.lblManufacturer->isVisible());
    QTest::keyClick(&window, Qt::Key_A);
    QTest::mouseClick(window.lblCompany, Qt::LeftButton);
    EXPECT_TRUE(window.isVisible());

    QTest::keyClicks(window.txtPassword, "pw");
    QTest::mouseClick(window.cmdBoutons[1], Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.mbOk);
    EXPECT_EQ(window.Password(), "pw");

    // This window is shown without SetLoginForm, so cmdBoutons[0] is clicked in the window's
    // initial form.
    wSplash cancelled;
    cancelled.show();
    QTest::mouseClick(cancelled.cmdBoutons[0], Qt::LeftButton);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_FALSE(cancelled.mbOk);
}

// Settings 20, 21 and 22 hold the company name, the address with its newline kept, and the logo's
// file name, which is looked up in the private data directory. Each window is built after the
// writes it depends on. With a logo that does not exist, the pixmap is null.
TEST(Splash, CompanyIdentityFromTheSettings) {
    PrivateDataDirectory data;
    ReportRecorder recorder;
    // The reference follows the recorder's list up to the final check, so reports from both
    // windows are counted.
    const std::vector<ErrorReport>& reports = recorder.reports;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(DataDirectory::FilePath("company.png")));
    ASSERT_TRUE(WriteConfig("20", "ACME Alarms"));
    ASSERT_TRUE(WriteConfig("21", "1 Road\nTown"));
    ASSERT_TRUE(WriteConfig("22", "company.png"));
    {
        wSplash window;
        EXPECT_EQ(window.lblCompany->text(), "ACME Alarms");
        EXPECT_EQ(window.lblAddress->text(), "1 Road\nTown");
        EXPECT_FALSE(window.imgLogo->pixmap().isNull());
        EXPECT_EQ(window.lblCompanyProduct->text(), GetText("1501"));
        EXPECT_TRUE(window.lblCopyright->text().startsWith(GetText("1504") + " "));
    }
    ASSERT_TRUE(WriteConfig("22", "missing.png"));
    {
        wSplash window;
        EXPECT_TRUE(window.imgLogo->pixmap().isNull());
    }
    EXPECT_TRUE(reports.empty());  // a missing logo is no error
}

TEST(Splash, VersionIsMajorMinorRevision) {
    EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(ProgramVersion()).hasMatch())
        << ProgramVersion().toStdString();
    wSplash window;
    EXPECT_TRUE(window.lblVersion->text().endsWith(" " + ProgramVersion()));
    EXPECT_TRUE(window.lblCopyright->text().endsWith(" " + ProgramLegalNotice()));
    EXPECT_EQ(window.lblCopyright->text().count("Copyright"), 1) << window.lblCopyright->text().toStdString();
}

// LogoPath keeps only the last name in the setting and looks it up in the given directory. It
// returns the absolute path if that name is an existing file there, and an empty string otherwise.
// So a backslash folder or a leading ../../ still finds logo.png, while a directory name such as
// sub, or .., gives nothing.
TEST(Splash, LogoIsTakenByNameInTheDataDirectory) {
    QTemporaryDir data;
    QImage(4, 4, QImage::Format_RGB32).save(data.filePath("logo.png"));
    QDir(data.path()).mkdir("sub");
    const QString logo = QDir(data.path()).absoluteFilePath("logo.png");
    struct Case {
        const char* setting;
        QString path;
    };
    const Case cases[] = {
        {"logo.png", logo},
        {"images\\logo.png", logo},  // a name with a folder keeps only its name
        {"../../logo.png", logo},    // never leaves the data directory
        {"", ""},
        {"missing.bmp", ""},  // no such file: no logo, no message
        {"sub", ""},          // a folder is not a picture
        {"..", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogoPath(c.setting, data.path()), c.path) << c.setting;
}

// The window starts blue (0,0,255), and each tick replaces the colour with its inversion, yellow
// (255,255,0). The first four ticks should therefore leave yellow, blue, yellow, blue.
TEST(CommError, EachTickInvertsTheColour) {
    wCommError window;
    window.tmrBlink->start(20);  // the window's 1000 ms, shortened for the test
    window.show();
    const QColor blue(0, 0, 255);
    const QColor yellow(255, 255, 0);
    EXPECT_EQ(window.WarningColour(), blue);

    // Connected after the window's own handler, so each entry is the colour that tick left.
    std::vector<QColor> afterTick;
    QObject::connect(window.tmrBlink, &QTimer::timeout, &window,
                     [&] { afterTick.push_back(window.WarningColour()); });
    QElapsedTimer clock;
    clock.start();
    while (afterTick.size() < 4 && clock.elapsed() < 10000) QTest::qWait(5);

    ASSERT_GE(afterTick.size(), 4u);
    const QColor expected[] = {yellow, blue, yellow, blue};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(afterTick[i], expected[i]) << "tick " << i + 1;
}

// The quit caption comes from the menu caption store under mnuFileQuit, and found must come back
// true. The blink timer must already be running at 1000 ms straight after construction, before
// show.
TEST(CommError, TextsAndQuitCaptionFromTheStores) {
    wCommError window;
    bool found = false;
    const QString quit = MenuCaption("mnuFileQuit", &found);
    ASSERT_TRUE(found);
    EXPECT_EQ(window.cmdQuit->text(), quit);
    EXPECT_EQ(window.lblWarning->text(), GetText("10100"));
    EXPECT_EQ(window.windowTitle(), " ");
    EXPECT_EQ(window.tmrBlink->interval(), 1000);
    EXPECT_TRUE(window.tmrBlink->isActive());
}

// OnQuit is called once for the button click and once for Escape, so both routes together count 2.
TEST(CommError, QuitGoesThroughTheMonitorsCallback) {
    int quits = 0;
    wCommError window;
    window.OnQuit = [&] { ++quits; };
    window.show();
    QTest::mouseClick(window.cmdQuit, Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_Escape);  // the cancel button
    EXPECT_EQ(quits, 2);
}

// Each channel is subtracted from 255, for example (10,200,255) becomes (245,55,0).
TEST(CommError, InvertedColour) {
    EXPECT_EQ(InvertedColour(QColor(0, 0, 255)), QColor(255, 255, 0));
    EXPECT_EQ(InvertedColour(QColor(10, 200, 255)), QColor(245, 55, 0));
}

}  // namespace

namespace {

// The sink records the thread it runs on. ShowMessage is called from a worker thread, yet the sink
// must run on the test's own thread. The previous sink is put back afterwards.
TEST(UserMessages, AMessageFromAnotherThreadIsShownOnTheWindowThread) {
    std::thread::id shownOn;
    UserMessageSink previous =
        SetUserMessageSink([&](QWidget*, const UserMessage&) { shownOn = std::this_thread::get_id(); });
    std::thread worker([] { ShowMessage(nullptr, "from the worker", QMessageBox::Critical); });
    QElapsedTimer clock;
    clock.start();
    while (shownOn == std::thread::id() && clock.elapsed() < 5000) QTest::qWait(5);
    worker.join();
    SetUserMessageSink(previous);
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

}  // namespace
