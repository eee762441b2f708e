// The recent-files list without its menu: adding, shortening, storing, removing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "IniParam.h"
#include "MessageBoxes.h"
#include "MostRecentFilesClass.h"

namespace {

// Tags in list order, newest first, as the expectations below read them.
QStringList tagsOf(const MostRecentFilesClass& list) {
    QStringList tags;
    for (const auto& entry : list.Entries()) tags << entry.tag;
    return tags;
}

// The expected captions keep the first folder and the last folder with the file, putting "..." in
// place of the folders between; short entries are left as they are.
TEST(RecentFiles, ShortensLongPathsInTheMiddle) {
    struct Case {
        const char* entry;
        const char* caption;
    };
    const Case cases[] = {
        {R"(C:\Data\Sites\North\Plant\unit-config.cfg)", R"(C:\Data\...\Plant\unit-config.cfg)"},
        {R"(C:\short\a.cfg)", R"(C:\short\a.cfg)"},
        // The same rule on "/" paths: the first folder stays, the middle ones give way.
        {"/home/tech/sites/north/plant/unit-config.cfg", "/home/.../plant/unit-config.cfg"},
        {"/srv/a.cfg", "/srv/a.cfg"},
        // No separator far enough from the end: the entry stays whole.
        {"/x/a-very-long-file-name-of-a-config.cfg", "/x/a-very-long-file-name-of-a-config.cfg"},
    };
    for (const Case& c : cases) EXPECT_EQ(MostRecentFilesClass::Shorten(c.entry), c.caption) << c.entry;
}

TEST(RecentFiles, AnEntryAlreadyListedMovesUpWithItsCaptionAndTakesTheNewText) {
    MostRecentFilesClass list;
    list.Add(R"(C:\A\B.CFG)");
    list.Add(R"(C:\second.cfg)");
    list.Add(R"(C:\third.cfg)");
    // Each Add puts its entry at the top.
    ASSERT_EQ(tagsOf(list), QStringList({R"(C:\third.cfg)", R"(C:\second.cfg)", R"(C:\A\B.CFG)"}));

    // This matches the first entry despite the different case, so that entry moves up instead of
    // being added again.
    list.Add(R"(c:\a\b.cfg)");

    EXPECT_EQ(tagsOf(list), QStringList({R"(c:\a\b.cfg)", R"(C:\third.cfg)", R"(C:\second.cfg)"}));
    // At counts from 1. The moved entry keeps its old caption, while its tag becomes the newly
    // typed text.
    EXPECT_EQ(list.At(1).caption, R"(C:\A\B.CFG)");
}

TEST(RecentFiles, TheTenthFileDropsTheOldest) {
    MostRecentFilesClass list;
    // With nine places, the tenth Add pushes out site1, the oldest, and At(9) is then the oldest
    // entry kept.
    list.setMaxRecent(9);
    for (int i = 1; i <= 10; ++i) list.Add(QString("/cfg/site%1.cfg").arg(i));
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list.At(1).tag, "/cfg/site10.cfg");
    EXPECT_EQ(list.At(9).tag, "/cfg/site2.cfg");
}

TEST(RecentFiles, ParametersAfterTheSeparatorAreNotShownNorOpened) {
    MostRecentFilesClass list;
    // The text after the comma is a parameter: the caption and PathOf drop it, and the tag keeps
    // it.
    list.Add(R"(C:\x\y.cfg,3)");
    EXPECT_EQ(list.At(1).caption, R"(C:\x\y.cfg)");
    EXPECT_EQ(list.At(1).tag, R"(C:\x\y.cfg,3)");
    EXPECT_EQ(list.PathOf(list.At(1).tag), R"(C:\x\y.cfg)");
}

TEST(RecentFiles, AFileWhoseNameHoldsTheSeparatorIsKeptWhole) {
    QTemporaryDir dir;
    // The file is created on disk before Add; with it in place, the comma stays part of the name
    // in both the caption and the path.
    const QString path = QDir(dir.path()).filePath("north, plant 3.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    MostRecentFilesClass list;
    list.Add(path);
    EXPECT_EQ(list.At(1).caption, MostRecentFilesClass::Shorten(path));
    EXPECT_EQ(list.PathOf(path), path);
}

TEST(RecentFiles, SaveAndLoadKeepTheOrder) {
    QTemporaryDir dir;
    const QString ini = QDir(dir.path()).filePath("tavo.ini");
    // A stale key 7, seeded beforehand, shows that Save rewrites the whole MRU section.
    IniParamInstance().SetPrivateParam("MRU", "7", "/stale/entry.cfg", ini);
    MostRecentFilesClass saved;
    saved.setMaxRecent(9);
    for (const char* path : {"/c/one.cfg", "/c/two.cfg", "/c/three.cfg"}) saved.Add(path);
    saved.Save(ini);
    // Key 1 holds the newest entry.
    EXPECT_EQ(IniParamInstance().GetPrivateParam("MRU", "1", "", ini), "/c/three.cfg");
    EXPECT_EQ(IniParamInstance().GetPrivateParam("MRU", "7", "", ini), "") << "the old section is replaced";

    MostRecentFilesClass loaded;
    loaded.setMaxRecent(9);
    loaded.Load(ini);
    EXPECT_EQ(tagsOf(loaded), tagsOf(saved));
}

TEST(RecentFiles, DeleteTellsTheUserWithTheEntryInTheMessage) {
    std::vector<MsgBoxRequest> shown;
    // The handler records the box and answers Ok at once. It is put back before the ASSERT, so an
    // early return leaves no handler pointing at dead locals.
    const MsgBoxHandler previous = SetMsgBoxHandler([&](const MsgBoxRequest& m) {
        shown.push_back(m);
        return MsgAnswer::Ok;
    });
    MostRecentFilesClass list;
    list.Add("/gone/a.cfg");
    list.Add("/gone/b.cfg");
    int changes = 0;
    list.setChangedHandler([&] { ++changes; });

    // Entry 2 is /gone/a.cfg, the older of the two. Deleting it shows one critical OK box naming
    // it and calls the change handler once.
    list.Delete(2);

    SetMsgBoxHandler(previous);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QString::fromUtf8("Le fichier \"/gone/a.cfg\" n'existe plus ou a été déplacé"));
    EXPECT_EQ(shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(shown[0].buttons, MsgButtons::OkOnly);
    EXPECT_EQ(tagsOf(list), QStringList({"/gone/b.cfg"}));
    EXPECT_EQ(changes, 1);
}

}  // namespace
