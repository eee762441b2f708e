// What the main window keeps from one session to the next: its placement and its children's, and the
// file given on the command line; and what tavo --register-files leaves for the file manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "Global.h"
#include "MainWindowFixture.h"
#include "TavoSession.h"
#include "VigilMemClass.h"
#include "wHistoFile.h"
#include "wMain.h"

namespace {

using Placement = MainWindowFixture;

// Two sessions in one test: the first window is destroyed at the end of the block and leaves its
// placement behind, and the second window, built afresh, must restore it.
TEST_F(Placement, TheMainWindowAndItsChildrenComeBackWhereTheyWere) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect mainPlace(screen.left() + 40, screen.top() + 30, 700, 500);
    const QRect childPlace(20, 10, 300, 200);
    {
        auto window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window));
        // The fixture's data directory starts empty, so no saved placement exists yet.
        EXPECT_TRUE(window->isMaximized()) << "the first start is maximised";
        // Leaves the maximised state first so that the geometry set next is the normal placement
        // that gets saved.
        window->showNormal();
        window->setGeometry(mainPlace);
        auto* label = new QLabel("child");
        // The second session uses the same objectName, so its child is matched to this one's saved
        // place.
        label->setObjectName("wChildTest");
        QMdiSubWindow* child = window->MdiArea()->addSubWindow(label);
        child->show();
        child->setGeometry(childPlace);
        child->close();
        // Answers Ok to a question box raised while the window closes, so the close goes through.
        questionAnswers = {MsgAnswer::Ok};
        ASSERT_TRUE(window->close());
    }
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), mainPlace);
    auto* label = new QLabel("child");
    label->setObjectName("wChildTest");
    QMdiSubWindow* child = window->MdiArea()->addSubWindow(label);
    child->show();
    EXPECT_EQ(child->geometry(), childPlace);
}

TEST_F(Placement, AWindowSavedOffScreenComesBackOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The values put the saved rectangle far beyond any screen: 5600-5000 gives a width of 600 and
    // 4400-4000 a height of 400, so the window is expected to keep that size but be moved inside
    // the available area.
    SetIniParam("wMain", "Flags", "0");
    SetIniParam("wMain", "ShowCmd", "1");
    for (const auto& [key, value] :
         {std::pair{"NormG", 5000}, {"NormH", 4000}, {"NormD", 5600}, {"NormB", 4400}})
        SetIniParam("wMain", key, QString::number(value));
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    EXPECT_TRUE(screen.contains(window->geometry())) << "the window lies inside the screen";
    EXPECT_EQ(window->geometry().size(), QSize(600, 400));
}

TEST_F(Placement, AConfigurationFileGivenToTheProgramBecomesTheCurrentOne) {
    const QString path = dataPath("given.cfg");
    VigilMemClass image;
    image.setTexteStandard(0, "GIVEN");
    // A value of 0 from SaveToFile is taken as success before the file is handed to the window.
    ASSERT_EQ(image.SaveToFile(path), 0);
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    ASSERT_TRUE(window->OpenDocument(path));
    EXPECT_EQ(window->Session().Configuration().Filename(), path);
    EXPECT_EQ(window->Session().Configuration().TexteStandard(0), "GIVEN");
    EXPECT_EQ(window->PanelText("Prompt"), path);

    // A .txt file is refused: one message ends with its path and the configuration opened before
    // stays current.
    EXPECT_FALSE(window->OpenDocument(dataPath("notes.txt")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.endsWith(dataPath("notes.txt")));
    EXPECT_EQ(window->Session().Configuration().Filename(), path) << "the current file stays";
}

TEST_F(Placement, AHistoryFileGivenToTheProgramOpensInTheHistoryViewer) {
    const QString path = dataPath("given.his");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A header line and three tab-separated event rows, so the viewer should list three
        // events.
        file.write(
            "Date\tType\tModule\tVoie\tEvent\tText\r\n"
            "05/03/2008 14:30:15\tKT410\t01\t02\tAlarm\tHall\r\n"
            "06/03/2008 08:00:00\tKT410\t01\t03\tRestore\t\r\n"
            "07/03/2008 09:15:00\tKT610\t02\t01\tFault\t\r\n");
    }
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    const QString configuration = window->Session().Configuration().Filename();
    ASSERT_TRUE(window->OpenDocument(path));
    auto* viewer = window->findChild<wHistoFile*>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->WindowMode(), wHistoFile::Mode::File);
    EXPECT_FALSE(viewer->mnuHistVigil->menuAction()->isVisible()) << "no unit menu for a file";
    // Loading runs in the background, so this polls for up to ten seconds until three rows are in
    // and the viewer is no longer busy.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->List().Count() == 3 && !viewer->Busy(); }, 10000));
    EXPECT_TRUE(fileBoxes.empty()) << "the file given is opened, none is asked";
    EXPECT_EQ(viewer->windowTitle(), "given.his");
    EXPECT_EQ(viewer->List().Row(0).columns[6], "Hall");
    EXPECT_EQ(window->PanelText("Prompt"), path);
    EXPECT_EQ(window->PanelText("NbrEvents"), "3");
    // Opening a history file must not replace the session's configuration file.
    EXPECT_EQ(window->Session().Configuration().Filename(), configuration)
        << "the configuration is not touched";
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());

    // The suffix decides, whatever its case.
    const QString upper = dataPath("OTHER.HIS");
    // An upper-case .HIS copy must still open as history, adding a second viewer.
    ASSERT_TRUE(QFile::copy(path, upper));
    ASSERT_TRUE(window->OpenDocument(upper));
    EXPECT_EQ(window->findChildren<wHistoFile*>().size(), 2);
}

TEST_F(Placement, CopyWindowPicturePutsTheActiveWindowOnTheClipboard) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    auto* label = new QLabel("picture");
    QMdiSubWindow* child = window->MdiArea()->addSubWindow(label);
    child->resize(220, 120);
    child->show();
    window->MdiArea()->setActiveSubWindow(child);
    // Cleared first so that an image left from an earlier copy cannot pass the size check.
    QApplication::clipboard()->clear();
    window->MenuItem("mnuHelpCopyPicture")->trigger();
    const QImage picture = QApplication::clipboard()->image();
    // The picture covers the whole subwindow frame, title bar included, not just the label.
    EXPECT_EQ(picture.size(), child->frameGeometry().size());
    EXPECT_TRUE(errors.empty());
}

// The program itself, as a user runs it once to make the file manager open .cfg and .his files with it.
TEST(RegisterFiles, TheAssociationLandsInTheUsersDesktopFolders) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess tavo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both XDG folders point into the temporary home, so the program writes its files there and
    // the user's own folders stay untouched.
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    // Lets the program run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    tavo.setProcessEnvironment(env);
    tavo.start(TAVO_PROGRAM, {"--register-files"});
    // Allows the child process up to a minute before the test fails.
    ASSERT_TRUE(tavo.waitForFinished(60000));
    EXPECT_EQ(tavo.exitCode(), 0) << tavo.readAllStandardError().toStdString();

    const QDir packages(home.filePath("data/mime/packages"));
    const QStringList xml = packages.entryList({"*.xml"});
    ASSERT_FALSE(xml.isEmpty());
    QString mime;
    // All package files are joined because the test does not fix the file name the program picks.
    for (const QString& name : xml) {
        QFile f(packages.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        mime += QString::fromUtf8(f.readAll());
    }
    EXPECT_TRUE(mime.contains("*.cfg")) << mime.toStdString();
    EXPECT_TRUE(mime.contains("*.his")) << mime.toStdString();

    const QDir applications(home.filePath("data/applications"));
    const QStringList desktop = applications.entryList({"*.desktop"});
    ASSERT_FALSE(desktop.isEmpty());
    QFile entry(applications.filePath(desktop.first()));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The desktop entry must launch this very program binary.
    EXPECT_TRUE(text.contains(QString("Exec=") + TAVO_PROGRAM)) << text.toStdString();
}

}  // namespace
