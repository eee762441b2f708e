/*
 * Checks IniParam, which reads and changes ini files by section and key, against files in a
 * temporary folder. The fixture writes raw bytes and reads them back, so whole files can be
 * compared byte for byte after SetPrivateParam, SetPrivateParams, DelPrivateParam and
 * DelPrivateSection. The cases cover the reading rules, the buffer limits, and the keeping of
 * untouched lines, order and line endings. They also cover encoding, atomic replacement, links and
 * permissions, and the refusal of unsafe names and values.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "IniParam.h"

namespace {

class IniParamTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("tavo.ini")) const { return dir_.filePath(name); }

    void Write(const QByteArray& bytes, const QString& name = QStringLiteral("tavo.ini")) const {
        QFile f(Path(name));
        // A failed assert here ends only this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Read(const QString& name = QStringLiteral("tavo.ini")) const {
        QFile f(Path(name));
        // A missing file reads as empty bytes, which the comparisons then see.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString Get(const QString& section, const QString& key,
                const QString& def = QStringLiteral("<default>")) {
        // The default "<default>" makes a missing key visible in any comparison that does not pass
        // its own default.
        return ini_.GetPrivateParam(section, key, def, Path());
    }

    QTemporaryDir dir_;
    IniParam& ini_ = IniParamInstance();
};

// Mixes a comment, a key outside any section, blank and padded values, a line without "=", two
// keys differing only in case and a repeated [General]. Each of these is a case to read.
constexpr char kSample[] =
    "; settings of the program\n"
    "outside=not in a section\n"
    "[General]\n"
    "Language = Francais  \n"
    "Empty=\n"
    "Blank=   \n"
    "Spaces=   abc   \n"
    "Tabbed=\tx y\t\n"
    "Equals=a=b\n"
    ";Commented=1\n"
    "no equal sign here\n"
    "\n"
    "[communication]\n"
    "PORT=2\n"
    "Port=3\n"
    "[General]\n"
    "Later=yes\n";

TEST_F(IniParamTest, ReadsValuesByTheRulesOfTheFile) {
    Write(kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        const char* expected;
    };
    const Case cases[] = {
        {"General", "Language", "d", "Francais"},
        {"GENERAL", "language", "d", "Francais"},  // names compare without regard to case
        {"General", "Empty", "d", ""},             // an empty value is not the default
        {"General", "Blank", "d", ""},
        {"General", "Spaces", "d", "abc"},  // values are trimmed
        {"General", "Tabbed", "d", "x y"},
        {"General", "Equals", "d", "a=b"},    // the value starts after the first "="
        {"General", "Commented", "d", "d"},   // a comment is no key
        {"General", "outside", "d", "d"},     // lines before the first section belong to none
        {"Communication", "Port", "d", "2"},  // the first of two keys of one name counts
        {"General", "Later", "d", "yes"},     // a section met twice is one section
        {"General", "Missing", "d", "d"},
        {"Missing", "Language", "d", "d"},
        {"General", "Missing", "  padded default  ", "padded default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.section, c.key, c.def), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
    }
}

TEST_F(IniParamTest, MissingFileGivesTheDefaultAndListsNothing) {
    EXPECT_EQ(Get("General", "Language", "fr"), "fr");
    QStringList tab{"kept"};
    // An absent file lists 0 keys and leaves the list as it was, and reading it creates nothing.
    EXPECT_EQ(ini_.GetPrivateParamsList(tab, "General", Path()), 0);
    EXPECT_EQ(tab, QStringList{"kept"});
    EXPECT_FALSE(QFile::exists(Path()));
}

TEST_F(IniParamTest, WrittenValuesReadBackTrimmed) {
    // Values are stored as given, padding included, and trimmed only when read back.
    ini_.SetPrivateParam("General", "Name", "  abc  ", Path());
    ini_.SetPrivateParam("General", "Nothing", "", Path());
    EXPECT_EQ(Get("General", "Name"), "abc");
    EXPECT_EQ(Get("General", "Nothing"), "");
    EXPECT_EQ(Read(), "[General]\nName=  abc  \nNothing=\n");
}

TEST_F(IniParamTest, ValueIsCutToTheBufferOf1024Characters) {
    // Reads go through 1024 characters, one of them kept for the ending NUL. So 1026 characters
    // read as the first 1023, for stored values and defaults alike, and a default containing a NUL
    // ends there.
    const QString longValue = QString(1023, u'a') + QStringLiteral("bcd");
    ini_.SetPrivateParam("General", "Long", longValue, Path());
    EXPECT_EQ(Get("General", "Long"), QString(1023, u'a'));
    EXPECT_EQ(Get("General", "Missing", longValue), QString(1023, u'a'));
    const QString exact(1023, u'z');
    ini_.SetPrivateParam("General", "Exact", exact, Path());
    EXPECT_EQ(Get("General", "Exact"), exact);
    EXPECT_EQ(Get("General", "Missing", QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd")), "ab");
}

TEST_F(IniParamTest, ChangesKeepCommentsUnrelatedLinesAndOrder) {
    Write(kSample);
    // Changed keys stay on their line with the spelling already in the file, here "Language". New
    // keys go at the end of their section and new sections at the end of the file.
    ini_.SetPrivateParam("general", "language", "English", Path());  // replaced where it stands
    ini_.SetPrivateParam("Communication", "Bauds", "9600", Path());  // added at the end of its section
    ini_.SetPrivateParam("Print", "Margin", "10", Path());           // new section at the end
    ini_.DelPrivateParam("General", "EMPTY", Path());
    EXPECT_EQ(Read(),
              "; settings of the program\n"
              "outside=not in a section\n"
              "[General]\n"
              "Language=English\n"
              "Blank=   \n"
              "Spaces=   abc   \n"
              "Tabbed=\tx y\t\n"
              "Equals=a=b\n"
              ";Commented=1\n"
              "no equal sign here\n"
              "\n"
              "[communication]\n"
              "PORT=2\n"
              "Port=3\n"
              "Bauds=9600\n"
              "[General]\n"
              "Later=yes\n"
              "[Print]\n"
              "Margin=10\n");
}

TEST_F(IniParamTest, DeletingASectionRemovesEveryPartOfIt) {
    Write(kSample);
    // Both [General] blocks go with all their lines, but the blank line that ended the first block
    // stays.
    ini_.DelPrivateSection("GENERAL", Path());
    EXPECT_EQ(Read(),
              "; settings of the program\n"
              "outside=not in a section\n"
              "\n"
              "[communication]\n"
              "PORT=2\n"
              "Port=3\n");
    EXPECT_EQ(Get("General", "Later", "gone"), "gone");
}

TEST_F(IniParamTest, DeletingWhatIsNotThereLeavesTheFileByteIdentical) {
    Write(kSample);
    ini_.DelPrivateSection("NoSuchSection", Path());
    ini_.DelPrivateParam("General", "NoSuchKey", Path());
    ini_.DelPrivateParam("NoSuchSection", "Language", Path());
    // None of these changes anything, so the bytes must match kSample exactly, and no file appears
    // for an absent path.
    ini_.SetPrivateParam("communication", "port", "2", Path());  // same value: nothing to write
    EXPECT_EQ(Read(), QByteArray(kSample));
    ini_.DelPrivateSection("Any", Path("absent.ini"));
    EXPECT_FALSE(QFile::exists(Path("absent.ini")));
}

TEST_F(IniParamTest, KeyListInFileOrder) {
    Write("[MRU]\n3=c\n1=a\n2=b\n[Other]\nx=1\n");
    QStringList tab{"old0", "old1", "old2", "old3", "old4"};
    // Keys come in file order, not sorted, and replace the whole list. An absent section returns 0
    // and leaves the list untouched.
    EXPECT_EQ(ini_.GetPrivateParamsList(tab, "mru", Path()), 3);
    EXPECT_EQ(tab, (QStringList{"3", "1", "2"}));
    QStringList untouched{"keep"};
    EXPECT_EQ(ini_.GetPrivateParamsList(untouched, "Empty", Path()), 0);
    EXPECT_EQ(untouched, QStringList{"keep"});
}

TEST_F(IniParamTest, KeyListStopsAtTheBufferOf4096Characters) {
    QByteArray text = "[Big]\n";
    for (char c = 'a'; c <= 'e'; ++c) text += QByteArray(1000, c) + "=1\n";
    Write(text);
    QStringList tab;
    // Four names of 1000 characters and their NULs fill 4004 characters; the fifth does not fit.
    EXPECT_EQ(ini_.GetPrivateParamsList(tab, "Big", Path()), 4);
    ASSERT_EQ(tab.size(), 4);
    EXPECT_EQ(tab[3], QString(1000, u'd'));
}

TEST_F(IniParamTest, LineEndingsOfTheFileAreKept) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\ny=2\r\n", "[A]\r\nx=1\r\n; note\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
        {"[A]\nx=1\n; note\n\n[B]\ny=2\n", "[A]\nx=1\n; note\nz=3\n\n[B]\ny=2\n"},
        {"[A]\r\nx=1", "[A]\r\nx=1\r\nz=3\r\n"},  // a last line without its line end gets one
    };
    for (const Case& c : cases) {
        Write(c.before);
        EXPECT_EQ(Get("A", "x"), "1");
        ini_.SetPrivateParam("A", "z", "3", Path());
        EXPECT_EQ(Read(), c.after) << c.before.constData();
    }
}

TEST_F(IniParamTest, FileIsUtf8) {
    Write("[Texts]\nName=\xC3\x89l\xC3\xA9phant \xE2\x82\xAC\n");
    EXPECT_EQ(Get("Texts", "Name"), QString::fromUtf8("Éléphant €"));
    // Characters outside Latin-1 check that the whole file is written back as UTF-8.
    ini_.SetPrivateParam("Texts", "Other", QString::fromUtf8("Noël – “ok” 漢"), Path());
    EXPECT_EQ(Read(), QString::fromUtf8("[Texts]\nName=Éléphant €\nOther=Noël – “ok” 漢\n").toUtf8());
}

// A file an older program wrote in code page 1252 still reads, and is UTF-8 once changed.
TEST_F(IniParamTest, AnOldCodePage1252FileIsReadAndWrittenBackAsUtf8) {
    // These bytes are not valid UTF-8, so the reader must fall back to code page 1252 to give the
    // expected text.
    Write("[Texts]\nName=\xC9l\xE9phant \x80\n");
    EXPECT_EQ(Get("Texts", "Name"), QString::fromUtf8("Éléphant €"));
    ini_.SetPrivateParam("Texts", "Other", QString::fromUtf8("Noël"), Path());
    EXPECT_EQ(Read(), QString::fromUtf8("[Texts]\nName=Éléphant €\nOther=Noël\n").toUtf8());
}

TEST_F(IniParamTest, WritesAreAtomicAndLeaveNoTemporaryFile) {
    Write(kSample);
    // Six writes must leave only the two ini files, hidden entries included, so no temporary file
    // used for replacing may remain. The last of the five values wins.
    for (int i = 0; i < 5; ++i) ini_.SetPrivateParam("General", "Count", QString::number(i), Path());
    ini_.SetPrivateParam("New", "Key", "v", Path("fresh.ini"));
    const QStringList entries =
        QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, (QStringList{"fresh.ini", "tavo.ini"}));
    EXPECT_EQ(Get("General", "Count"), "4");
    EXPECT_EQ(Read("fresh.ini"), "[New]\nKey=v\n");
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    // A failed stat gives inode 0.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(IniParamTest, SeveralKeysOfASectionAreWrittenTogether) {
    Write("[wMain]\nFlags=-1\n[Other]\nx=1\n");
    // Section and keys match without regard to case. The unsafe key "a=b" is skipped while the
    // others are still written, new ones in the given order after the existing ones.
    ini_.SetPrivateParams("WMAIN", {{"Flags", "0"}, {"ShowCmd", "3"}, {"a=b", "refused"}, {"NormG", "20"}},
                          Path());
    EXPECT_EQ(Read(), "[wMain]\nFlags=0\nShowCmd=3\nNormG=20\n[Other]\nx=1\n");

    // When nothing changes the file is not rewritten (a rewrite puts a new file in its place).
    const ino_t before = InodeOf(Path());
    ini_.SetPrivateParams("wMain", {{"Flags", "0"}, {"showcmd", "3"}}, Path());
    EXPECT_EQ(InodeOf(Path()), before);
    ini_.SetPrivateParams("wMain", {{"Flags", "2"}}, Path());
    // A real change puts a new file in place, so the inode differs.
    EXPECT_NE(InodeOf(Path()), before);
}

// The ini file may be a link to a shared one, with permissions of its own: both survive a change.
TEST_F(IniParamTest, AChangeFollowsALinkAndKeepsThePermissions) {
    Write("[General]\nLanguage=1\n", "shared.ini");
    ASSERT_TRUE(QFile::setPermissions(Path("shared.ini"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(Path("shared.ini"), Path()));
    ini_.SetPrivateParam("General", "Language", "2", Path());
    // The link stays a link, and the shared file behind it gets the new content.
    EXPECT_TRUE(QFileInfo(Path()).isSymLink());
    EXPECT_EQ(Read("shared.ini"), "[General]\nLanguage=2\n");
    const QFile::Permissions ofUsers = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;  // whoever runs
    EXPECT_EQ(QFile::permissions(Path("shared.ini")) & ~ofUsers, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(IniParamTest, NothingUnsafeIsWritten) {
    ini_.SetPrivateParam("S", "Key", "one\r\n[Injected]\nx=1", Path());
    // Line breaks in a value become spaces, two for "\r\n", so a value cannot open a new section.
    // Every key and section tried below is refused, and the file keeps its single key.
    EXPECT_EQ(Read(), "[S]\nKey=one  [Injected] x=1\n");
    for (const char* key : {"", "a=b", "[x]", ";c", "two\nlines"})
        ini_.SetPrivateParam("S", key, "v", Path());
    for (const char* section : {"", "a]b", "x\ny"}) ini_.SetPrivateParam(section, "k", "v", Path());
    EXPECT_EQ(Read(), "[S]\nKey=one  [Injected] x=1\n");
}

TEST_F(IniParamTest, FailedWritesAreSilent) {
    const QString inMissingFolder = dir_.filePath("no/such/folder/tavo.ini");
    // Writing into a missing folder reports nothing and creates nothing, so a later read gives the
    // default.
    ini_.SetPrivateParam("S", "k", "v", inMissingFolder);
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    EXPECT_EQ(ini_.GetPrivateParam("S", "k", "d", inMissingFolder), "d");
}

}  // namespace
