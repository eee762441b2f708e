// The file and folder dialogs driven on the offscreen platform: a timer waits for the dialog to be
// shown, acts on it as a user would, and the call's result is checked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>

#include "DirectoryDialog.h"
#include "FilesPaths.h"

namespace {

using Action = std::function<void(QWidget*)>;

// What the dialog's accept button does (QFileDialog keeps accept() protected).
void Accept(QDialog* d) {
    // accept() is virtual, so this call reaches the file dialog's own override, which checks the
    // name as its button would.
    d->accept();
}

// What the user types in the dialog's file name box.
void Type(QFileDialog* d, const QString& text) {
    // The box is found by its object name, which presumes Qt's widget-based dialog rather than a
    // native one.
    d->findChild<QLineEdit*>("fileNameEdit")->setText(text);
}

// Owns the timers of one test, so that none outlives it.
QObject* timers = nullptr;

// Runs `act` on the next modal window that is not `previous`, once it is shown.
void WhenShown(const Action& act, QWidget* previous = nullptr) {
    // Parenting to timers lets TearDown delete any timer still waiting when a test ends.
    auto* timer = new QTimer(timers);
    // The clock is shared so the copied lambda measures the whole wait. After 10000 ms the timer
    // stops even if no window appeared.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // Polls every 10 ms. Passing previous lets a nested wait skip the file dialog itself and
        // catch the message box opened on top of it.
        if ((modal && modal != previous && modal->isVisible()) || clock->elapsed() > 10000) {
            timer->stop();
            // deleteLater rather than delete, because the timer is still inside its own timeout
            // here.
            timer->deleteLater();
            // After a timeout, act runs only if some modal window other than previous exists,
            // visible or not.
            if (modal && modal != previous)
                act(modal);
        }
    });
    timer->start(10);
}

class Dialogs : public ::testing::Test {
protected:
    // The QApplication is made once and never deleted, so argc and argv are static to outlive it.
    // One already made by main is reused.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "lib_gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    // Each test gets a fresh owner, so no timer left over from one test fires during the next.
    void SetUp() override { timers = new QObject; }
    void TearDown() override {
        delete timers;
        timers = nullptr;
    }

    QString Make(const QString& name) const {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        return QFileInfo(f).absoluteFilePath();
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir dir_;
    FilesPaths& fp_ = FilesPathsInstance();
};

// The dialog opens on filter 2, shown as "All files (*)". Choosing the first filter sets
// filterIndex to 1, so the number is one-based both ways.
TEST_F(Dialogs, OpenDialogSetsItsOptionsAndGivesTheChosenFileAndFilter) {
    const QString a = Make("a.cfg");
    int filterIndex = 2;
    QString seenTitle, seenFilter, seenDir;
    bool seenSave = true;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        seenTitle = d->windowTitle();
        seenFilter = d->selectedNameFilter();
        seenDir = d->directory().absolutePath();
        seenSave = d->acceptMode() == QFileDialog::AcceptSave;
        d->selectNameFilter("Configurations (*.cfg)");
        Type(d, "a.cfg");
        Accept(d);
    });
    // Read from the calls here: parent, filter pairs, save flag, multiple-selection flag, starting
    // name, folder, title and the in-out filter number.
    const QString chosen = fp_.GetFileName(nullptr, "Configurations|*.cfg|All files|*.*", false, false, "",
                                           dir_.path(), "Open it", &filterIndex);
    EXPECT_EQ(chosen, a);
    EXPECT_EQ(filterIndex, 1);
    EXPECT_EQ(seenTitle, "Open it");
    EXPECT_EQ(seenFilter, "All files (*)");
    EXPECT_EQ(seenDir, QFileInfo(dir_.path()).absoluteFilePath());
    EXPECT_FALSE(seenSave);
}

TEST_F(Dialogs, OpenDialogWantsAnExistingFileAndCancelGivesEmpty) {
    bool warned = false;
    bool stayedOpen = false;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        // Armed before Accept, because the warning box runs its own modal loop inside Accept, and
        // only a timer can close it from there.
        WhenShown(
            [&](QWidget* box) {
                warned = qobject_cast<QMessageBox*>(box) != nullptr;
                qobject_cast<QDialog*>(box)->reject();
            },
            d);
        Type(d, "missing.cfg");
        Accept(d);
        // Accept returns only once the box is closed, so the dialog still being visible shows it
        // refused the missing name.
        stayedOpen = d->isVisible();
        d->reject();
    });
    const QString chosen = fp_.GetFileName(nullptr, "All|*.*", false, false, "", dir_.path());
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stayedOpen);
    // Cancel gives an empty string that is not null; the folder dialog's cancel differs.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(chosen.isNull());
}

TEST_F(Dialogs, MultipleSelectionGivesTheFolderAndTheNames) {
    Make("a.his");
    Make("b.his");
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(d->fileMode(), QFileDialog::ExistingFiles);
        // Quoted names separated by spaces select several files at once in the widget dialog.
        Type(d, "\"a.his\" \"b.his\"");
        Accept(d);
    });
    const QString chosen = fp_.GetFileName(nullptr, "History|*.his", false, true, "", dir_.path());
    const QString folder = QFileInfo(dir_.path()).absoluteFilePath();
    // The folder comes first, then each name, split on NUL as JoinSelection built it.
    EXPECT_EQ(chosen.split(QChar(u'\0')), (QStringList{folder, "a.his", "b.his"}));
}

TEST_F(Dialogs, SaveDialogStartsOnTheNameAndAsksBeforeOverwriting) {
    const QString existing = Make("old.cfg");
    QString startName;
    bool asked = false;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        startName = d->findChild<QLineEdit*>("fileNameEdit")->text();
        WhenShown(
            [&](QWidget* box) {
                asked = qobject_cast<QMessageBox*>(box) != nullptr;
                if (asked)
                    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            },
            d);
        Accept(d);
    });
    const QString chosen =
        fp_.GetFileName(nullptr, "Configurations|*.cfg", true, false, "old.cfg", dir_.path());
    EXPECT_EQ(startName, "old.cfg");
    EXPECT_TRUE(asked);
    EXPECT_EQ(chosen, existing);
}

TEST_F(Dialogs, SaveDialogGivesANewFile) {
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        Type(d, "new.cfg");
        Accept(d);
    });
    EXPECT_EQ(fp_.GetFileName(nullptr, "Configurations|*.cfg", true, false, "", dir_.path()),
              QFileInfo(dir_.filePath("new.cfg")).absoluteFilePath());
}

TEST_F(Dialogs, ChooseDirectoryOpensOnTheCurrentFolderWhenNoPathIsGiven) {
    const QString previous = QDir::currentPath();
    // The call is given an empty path, so it must start from the working folder; that folder is
    // put back right after the call.
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    QString status;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<DirectoryDialog*>(w);
        ASSERT_NE(d, nullptr);
        status = d->StatusText();
        // The folder dialog holds a QFileDialog; accepting that browser ends the call with the
        // browser's folder.
        Accept(d->Browser());
    });
    const QString chosen = fp_.ChooseDirectory(nullptr, "Pick", "");
    QDir::setCurrent(previous);
    EXPECT_EQ(chosen, QDir(dir_.path()).absolutePath());
    EXPECT_EQ(status, QDir(dir_.path()).absolutePath());
}

TEST_F(Dialogs, ChooseDirectoryShowsThePromptAndTheSelection) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("his"));
    const QString his = QDir(dir_.filePath("his")).absolutePath();
    QString prompt, statusAfter;
    bool dirsOnly = false;
    WhenShown([&](QWidget* w) {
        auto* d = qobject_cast<DirectoryDialog*>(w);
        prompt = d->findChild<QLabel*>("lblPrompt")->text();
        dirsOnly = d->Browser()->fileMode() == QFileDialog::Directory &&
                   d->Browser()->testOption(QFileDialog::ShowDirsOnly);
        // The user clicks the folder "his" in the list.
        auto* view = d->Browser()->findChild<QListView*>("listView");
        auto* model = d->Browser()->findChild<QFileSystemModel*>();
        ASSERT_TRUE(view && model);
        // Setting the list's current index acts as the click, and the status text must follow it.
        view->setCurrentIndex(model->index(his));
        statusAfter = d->StatusText();
        Accept(d->Browser());
    });
    // A prompt of 2000 characters must appear cut to its first 1024.
    const QString chosen = fp_.ChooseDirectory(nullptr, QString(2000, u'p'), dir_.path(), true);
    EXPECT_EQ(prompt, QString(1024, u'p'));
    EXPECT_TRUE(dirsOnly);
    EXPECT_EQ(statusAfter, his);
    EXPECT_EQ(chosen, his);
}

TEST_F(Dialogs, ChooseDirectoryCancelledGivesANullString) {
    WhenShown([](QWidget* w) { qobject_cast<DirectoryDialog*>(w)->Browser()->reject(); });
    // Cancel gives a null string here, unlike the empty one from the file dialog.
    EXPECT_TRUE(fp_.ChooseDirectory(nullptr, "Pick", dir_.path()).isNull());
}

}  // namespace
