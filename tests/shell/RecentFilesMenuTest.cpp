// The recent files as the File menu shows them, and the commands that feed and use them.
#include <QAction>
#include <QDir>
#include <QFile>

#include "Global.h"
#include "MainWindowFixture.h"
#include "MostRecentFilesClass.h"
#include "VigilMemClass.h"

namespace {

// Fixture for the File menu's recent-file items: it writes real configuration files into the data
// directory, and it reads the menu back as the list of tags its items carry.
class RecentFilesMenu : public MainWindowFixture {
protected:
    // A valid configuration file of the image's size in the data directory.
    QString makeConfigFile(const QString& name) {
        // A default image, saved under the given name, so every file it writes is one that
        // ReadFromFile accepts.
        VigilMemClass conf;
        // Standard text 0 takes at most 11 bytes of the name, so "first.cfg" (9 bytes) fits whole,
        // and files of different names get different contents.
        conf.setTexteStandard(0, name.toLatin1().left(11));
        const QString path = dataPath(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and so
        // only work in functions that return void.
        EXPECT_EQ(conf.SaveToFile(path), 0);
        return path;
    }

    // Walks mnuFileMRU_1, mnuFileMRU_2 and so on up to the first number with no item, so a gap in
    // the numbering would cut the list short. Every item found must be visible, and the tags come
    // back in menu order.
    QStringList menuTags(const wMain& window) {
        QStringList tags;
        for (int i = 1;; ++i) {
            const QAction* item = window.MenuItem(QString("mnuFileMRU_%1").arg(i));
            if (!item)
                break;
            EXPECT_TRUE(item->isVisible());
            tags << item->property("tag").toString();
        }
        return tags;
    }
};

TEST_F(RecentFilesMenu, TheMenuShowsTheListWithShortCaptions) {
    auto window = makeWindow();
    // A Windows-style path long enough to be shortened: the caption keeps the drive, the first
    // folder, the last folder and the file name, and puts "..." in place of "Sites\North".
    const QString longPath = R"(C:\Data\Sites\North\Plant\unit-config.cfg)";
    window->Session().RecentFiles().Add("/a.cfg");
    window->Session().RecentFiles().Add(longPath);
    EXPECT_TRUE(window->MenuItem("mnuFileSepMRU")->isVisible());
    // The latest Add comes first, so the list built from "/a.cfg" and then longPath reads
    // longPath, "/a.cfg".
    EXPECT_EQ(menuTags(*window), QStringList({longPath, "/a.cfg"}));
    EXPECT_EQ(window->MenuItem("mnuFileMRU_1")->text(), R"(C:\Data\...\Plant\unit-config.cfg)");
    // Item 0 exists but stays hidden; menuTags starts at 1 and never counts it.
    EXPECT_FALSE(window->MenuItem("mnuFileMRU_0")->isVisible());
}

TEST_F(RecentFilesMenu, OpenAndSaveAsFeedTheListAndTheStartupLoadsIt) {
    const QString first = makeConfigFile("first.cfg");
    const QString second = dataPath("second.cfg");
    {
        auto window = makeWindow();
        ASSERT_TRUE(loadLoggedIn(*window));
        // The first answer feeds Open's file box and the second feeds Save As.
        fileAnswers = {first, second};
        window->MenuItem("mnuFileOpen")->trigger();
        ASSERT_EQ(fileBoxes.size(), 1u);
        EXPECT_FALSE(fileBoxes[0].save);
        EXPECT_EQ(fileBoxes[0].title, GetText("21"));
        EXPECT_EQ(fileBoxes[0].filter, GetText("31"));
        EXPECT_EQ(fileBoxes[0].filterIndex, 2);
        EXPECT_EQ(window->PanelText("Prompt"), first);
        EXPECT_EQ(window->Session().Configuration().Filename(), first);

        window->MenuItem("mnuFileSaveAs")->trigger();
        ASSERT_EQ(fileBoxes.size(), 2u);
        EXPECT_TRUE(fileBoxes[1].save);
        EXPECT_EQ(fileBoxes[1].title, GetText("22"));
        EXPECT_EQ(fileBoxes[1].fileName, "first.cfg");
        // Compared as QDir values, so two spellings of the same folder count as equal.
        EXPECT_EQ(QDir(fileBoxes[1].initialDirectory), QDir(dataDir->path()));
        // Save As writes the opened image unchanged, so the two files match byte for byte.
        EXPECT_EQ(fileBytes(second), fileBytes(first));
        EXPECT_EQ(menuTags(*window), QStringList({second, first}));
        // An OK is queued for any question close() asks. The window ends with the block, so the
        // restarted window below can only know the list from what the first one stored.
        questionAnswers = {MsgAnswer::Ok};
        ASSERT_TRUE(window->close());
    }
    auto restarted = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*restarted));
    EXPECT_EQ(menuTags(*restarted), QStringList({second, first}));
}

TEST_F(RecentFilesMenu, ARefusedFileLeavesTheImageAndTheListAsTheyWere) {
    const QString good = makeConfigFile("good.cfg");
    const QString bad = dataPath("bad.cfg");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Bytes that ReadFromFile must refuse.
    file.write("not a configuration");
    file.close();
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    fileAnswers = {good, bad};
    window->MenuItem("mnuFileOpen")->trigger();
    // The second Open takes bad.cfg, the next queued answer.
    window->MenuItem("mnuFileOpen")->trigger();
    // One error from the refused read. The filename, the prompt and the list all still name
    // good.cfg, and bad.cfg is never added.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].where, "VigilMemClass.ReadFromFile");
    EXPECT_EQ(window->Session().Configuration().Filename(), good);
    EXPECT_EQ(window->PanelText("Prompt"), good);
    EXPECT_EQ(menuTags(*window), QStringList({good}));
}

TEST_F(RecentFilesMenu, ChoosingAnEntryOpensItsFile) {
    const QString path = makeConfigFile("north.cfg");
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    // The list now reads "/elsewhere/other.cfg", then path + ",3". Entry 2 is the suffixed one,
    // and choosing it opens the plain path.
    window->Session().RecentFiles().Add(path + ",3");
    window->Session().RecentFiles().Add("/elsewhere/other.cfg");
    window->MenuItem("mnuFileMRU_2")->trigger();
    EXPECT_EQ(window->Session().Configuration().Filename(), path);
    EXPECT_EQ(window->PanelText("Prompt"), path);
    // The opened path is added as a new first entry beside the suffixed one, which stays: path,
    // other, path + ",3".
    EXPECT_EQ(menuTags(*window), QStringList({path, "/elsewhere/other.cfg", path + ",3"}));
}

TEST_F(RecentFilesMenu, ChoosingAnEntryAsksBeforeLosingChanges) {
    const QString path = makeConfigFile("south.cfg");
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    window->Session().RecentFiles().Add(path);
    // A modified image makes the command ask before losing changes.
    window->Session().Configuration().setModified(true);
    // Cancel stops the open: the filename stays empty and the image stays modified.
    questionAnswers = {MsgAnswer::Cancel};
    window->MenuItem("mnuFileMRU_1")->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].text, GetText("10105") + "\n" + GetText("20"));
    EXPECT_EQ(questions[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(questions[0].defaultAnswer, MsgAnswer::Cancel);
    EXPECT_TRUE(window->Session().Configuration().Filename().isEmpty());
    EXPECT_TRUE(window->Session().Configuration().Modified());
}

TEST_F(RecentFilesMenu, AMissingFileIsToldAndRemovedAndTheSeparatorHides) {
    auto window = makeWindow();
    ASSERT_TRUE(loadLoggedIn(*window));
    const QString gone = dataPath("gone.cfg");
    window->Session().RecentFiles().Add(gone);
    ASSERT_TRUE(window->MenuItem("mnuFileSepMRU")->isVisible());
    window->MenuItem("mnuFileMRU_1")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    // The "*" in text 9090 is replaced by the missing file's path.
    EXPECT_EQ(messages[0].text, GetText("9090").replace("*", gone)) << "in the session's language";
    EXPECT_EQ(window->Session().RecentFiles().Count(), 0);
    // The entry is removed from the menu, not just hidden, and with the list empty its separator
    // hides too.
    EXPECT_EQ(window->MenuItem("mnuFileMRU_1"), nullptr);
    EXPECT_FALSE(window->MenuItem("mnuFileSepMRU")->isVisible());
}

TEST_F(RecentFilesMenu, NewItemsFollowTheAccessLevel) {
    auto window = makeWindow();
    // Items added while the menus are disabled are created disabled; the one added after
    // re-enabling is enabled.
    window->setMenuEnable(false);
    window->Session().RecentFiles().Add("/c/a.cfg");
    EXPECT_FALSE(window->MenuEnable("mnuFileMRU_1"));
    window->setMenuEnable(true);
    window->Session().RecentFiles().Add("/c/b.cfg");
    EXPECT_TRUE(window->MenuEnable("mnuFileMRU_2"));
}

}  // namespace
