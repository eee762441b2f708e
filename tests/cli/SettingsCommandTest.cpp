/*
 * Tests the settings command, both called directly through RunSettingsCommand with in-memory
 * streams and through the whole tool with RunTavoCli. StoresFixture provides a data directory,
 * GetConfig for reading stored values by tag, PasswordMatches and counters of fatal calls and
 * reports. The tests cover usage errors (64), password provisioning from standard input without
 * echoing or storing the plain text, company settings and the logo rules, and the cases where the
 * settings database is missing or empty (74).
 */
#include <gtest/gtest.h>

#include "SettingsCommand.h"
#include "StoresFixture.h"
#include "TavoCli.h"

namespace {

class SettingsCommand : public StoresFixture {
protected:
    // Runs the command with `input` on its standard input; keeps what it printed.
    int Run(const QStringList& args, const QString& input = QString()) {
        out_.clear();
        err_.clear();
        QString inputText = input;
        QTextStream out(&out_);
        QTextStream err(&err_);
        QTextStream in(&inputText, QIODevice::ReadOnly);
        const int status = RunSettingsCommand(args, out, err, in);
        // Flushed before returning, so out_ and err_ hold everything the command wrote when the
        // caller inspects them.
        out.flush();
        err.flush();
        return status;
    }
    QString out_;
    QString err_;
};

TEST_F(SettingsCommand, UsageErrors) {
    // The cases cover no subcommand, subcommands without their arguments, an unknown password
    // level, a non-numeric tag, tags the set subcommand refuses and an extra argument. Tag 11 is
    // refused by set because passwords go only through set-password.
    const QStringList cases[] = {
        {},
        {"list"},
        {"set-password"},
        {"set-password", "root"},
        {"get"},
        {"get", "twenty"},
        {"set", "20"},
        {"set", "11", "secret"},  // passwords only through set-password
        {"set", "31", "x"},
        {"set", "20", "a", "b"},
    };
    for (const QStringList& args : cases) {
        EXPECT_EQ(Run(args), 64) << args.join(' ').toStdString();
        EXPECT_TRUE(err_.contains("usage:")) << err_.toStdString();
        EXPECT_TRUE(out_.isEmpty());
    }
    // The refused "set 11" must not have written anything to tag 11.
    EXPECT_EQ(GetConfig("11"), "");
}

TEST_F(SettingsCommand, ProvisionsPasswordsFromStandardInput) {
    EXPECT_EQ(Run({"get", "10"}), 0);
    EXPECT_EQ(out_, "empty\n");

    // Only the first line is taken and its CR LF is stripped, so "ignored line" never becomes part
    // of the password.
    EXPECT_EQ(Run({"set-password", "factory"}, "Factory pw 1\r\nignored line\n"), 0);
    EXPECT_TRUE(out_.isEmpty());
    EXPECT_TRUE(err_.isEmpty());
    EXPECT_TRUE(PasswordMatches(10, "Factory pw 1"));
    // The stored value does not contain the plain text; only PasswordMatches can confirm it.
    EXPECT_FALSE(GetConfig("10").contains("Factory"));

    EXPECT_EQ(Run({"get", "10"}), 0);
    EXPECT_EQ(out_, "set\n");
    // get reports only whether a password is set ("set" or "empty") and never prints the stored
    // hash.
    EXPECT_FALSE(out_.contains("argon"));

    // Level names and their tags: config is 11, operation 12, transmission 13 and config2 14;
    // factory, above, is 10.
    const std::pair<const char*, int> levels[] = {
        {"config", 11}, {"operation", 12}, {"transmission", 13}, {"config2", 14}};
    for (const auto& [level, tag] : levels) {
        ASSERT_EQ(Run({"set-password", level}, QString("pw-%1\n").arg(tag)), 0) << level;
        EXPECT_TRUE(PasswordMatches(tag, QString("pw-%1").arg(tag))) << level;
    }
    // An empty line clears the password; no line at all is an error.
    EXPECT_EQ(Run({"set-password", "operation"}, "\n"), 0);
    EXPECT_EQ(GetConfig("12"), "");
    // Input with no line at all fails with 66. Tag 11 set earlier must be unaffected by it.
    EXPECT_EQ(Run({"set-password", "operation"}, ""), 66);
    EXPECT_TRUE(PasswordMatches(11, "pw-11"));
}

TEST_F(SettingsCommand, ReadsAndWritesCompanySettings) {
    EXPECT_EQ(Run({"set", "20", "ACME Alarms"}), 0);
    EXPECT_EQ(Run({"get", "20"}), 0);
    EXPECT_EQ(out_, "ACME Alarms\n");

    EXPECT_EQ(Run({"set", "21", "1 Main Street\nSpringfield"}), 0);
    // A newline in the value is stored as CR LF.
    EXPECT_EQ(GetConfig("21"), "1 Main Street\r\nSpringfield");

    EXPECT_EQ(Run({"set", "30", "0"}), 0);
    EXPECT_EQ(GetConfig("30"), "0");

    QFile logo(DataFile("logo.png"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24, 'p'));
    logo.close();
    // Tag 22 is the logo. The fixture's database has no row for it, so the error is 65 and a
    // single line.
    EXPECT_EQ(Run({"set", "22", "logo.png"}), 65);  // the fixture lacks row 22
    EXPECT_TRUE(err_.contains("no row for tag 22")) << err_.toStdString();
    EXPECT_EQ(err_.count('\n'), 1);
}

// The logo follows the program's rules: a picture, not named as one of the program's files, copied into
// the data directory, stored by its bare name.
TEST_F(SettingsCommand, LogoRules) {
    // The stores are closed and tavo2.dat is swapped for the delivered settings database, which
    // does have row 22. The copy is made owner-writable so the command can store into it.
    CloseStores();
    ASSERT_TRUE(QFile::remove(DataFile("tavo2.dat")));
    ASSERT_TRUE(QFile::copy(DELIVERED_SETTINGS_DB, DataFile("tavo2.dat")));
    QFile::setPermissions(DataFile("tavo2.dat"), QFile::ReadOwner | QFile::WriteOwner);
    QTemporaryDir elsewhere;
    QTemporaryDir other;
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24, 'a');
    const QByteArray otherPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(24, 'b');
    write(elsewhere.filePath("acme.png"), png);
    write(other.filePath("acme.png"), otherPng);
    write(elsewhere.filePath("tavo2.dat"), png);
    write(DataFile("inside.png"), otherPng);

    struct Case {
        QStringList args;
        int status;
        const char* stored;  // tag 22 afterwards
    };
    // Rejected with 65 and nothing stored: a relative path climbing out of the directory, an
    // absolute system file, a file named tavo2.dat even though its bytes are a PNG, and an absent
    // file. A picture from outside is copied into the data directory and stored by its bare name.
    // A different acme.png is refused while one is already there, unless --replace is given. A
    // picture already inside is stored as named, and an empty value clears the tag. --replace on
    // any other tag is a usage error.
    const Case cases[] = {
        {{"set", "22", "../../etc/passwd"}, 65, ""},
        {{"set", "22", "/etc/passwd"}, 65, ""},
        {{"set", "22", elsewhere.filePath("tavo2.dat")}, 65, ""},
        {{"set", "22", "absent.png"}, 65, ""},
        {{"set", "22", elsewhere.filePath("acme.png")}, 0, "acme.png"},
        {{"set", "22", other.filePath("acme.png")}, 65, "acme.png"},  // a different acme.png is there
        {{"set", "22", other.filePath("acme.png"), "--replace"}, 0, "acme.png"},
        {{"set", "22", "inside.png"}, 0, "inside.png"},
        {{"set", "22", ""}, 0, ""},
        {{"set", "20", "x", "--replace"}, 64, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Run(c.args), c.status) << err_.toStdString();
        EXPECT_EQ(GetConfig("22"), c.stored);
        // Every refused logo gives exactly one line of explanation.
        if (c.status == 65) {
            EXPECT_EQ(err_.count('\n'), 1);
        }
    }
    QFile copied(DataFile("acme.png"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    // The --replace case overwrote the earlier copy with the second picture's bytes.
    EXPECT_EQ(copied.readAll(), otherPng);
    // The "set 20 x --replace" usage error must not have written tag 20.
    EXPECT_EQ(GetConfig("20"), "");
}

TEST_F(SettingsCommand, MissingDatabaseIsAnIoError) {
    ASSERT_TRUE(QFile::remove(DataFile("tavo2.dat")));
    EXPECT_EQ(Run({"get", "20"}), 74);
    EXPECT_TRUE(err_.startsWith("tavo-cli settings: cannot open the settings database"))
        << err_.toStdString();
    EXPECT_EQ(err_.count('\n'), 1);
    EXPECT_EQ(Run({"set-password", "factory"}, "x\n"), 74);
    // The failure is reported as a status and one line of text; fatalCalls_ and reports_ in the
    // fixture stay untouched.
    EXPECT_EQ(fatalCalls_, 0);
    EXPECT_TRUE(reports_.empty());
}

// An empty file in place of the settings database is no database: 74, never "empty".
TEST_F(SettingsCommand, AZeroByteDatabaseIsAnIoErrorNotAnEmptyPassword) {
    QFile file(DataFile("tavo2.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    // Both the password tag and an ordinary tag fail with 74. An unreadable store must never look
    // like an unset password.
    for (const QStringList& args : {QStringList{"get", "10"}, QStringList{"get", "20"}}) {
        EXPECT_EQ(Run(args), 74) << args.join(' ').toStdString();
        EXPECT_TRUE(out_.isEmpty()) << out_.toStdString();
        EXPECT_TRUE(err_.startsWith("tavo-cli settings: cannot open the settings database"))
            << err_.toStdString();
        EXPECT_EQ(err_.count('\n'), 1);
    }
    EXPECT_EQ(Run({"set-password", "factory"}, "x\n"), 74);

    // The whole tool, the same.
    QString outText, errText, inText;
    QTextStream out(&outText), err(&errText), in(&inText);
    // The same status comes through the whole tool, with the empty database file still in place.
    EXPECT_EQ(RunTavoCli({"--data-dir", dir_.path(), "settings", "get", "10"}, out, err, in), 74);
    EXPECT_FALSE(outText.contains("empty"));
}

TEST_F(SettingsCommand, RunsInsideTavoCliOnItsDataDirectory) {
    QTemporaryDir elsewhere;
    DataDirectory::SetOverride(elsewhere.path());  // --data-dir must win over this
    QString outText;
    QString errText;
    QString inText = "cli pw\n";
    QTextStream out(&outText);
    QTextStream err(&errText);
    QTextStream in(&inText, QIODevice::ReadOnly);
    // The three runs share the out stream, so the expected output accumulates: set-password prints
    // nothing, get 13 prints "set" and get 30 prints the fixture's "1".
    EXPECT_EQ(
        RunTavoCli({"--data-dir", dir_.path(), "settings", "set-password", "transmission"}, out, err, in), 0)
        << errText.toStdString();
    EXPECT_EQ(RunTavoCli({"--data-dir", dir_.path(), "settings", "get", "13"}, out, err, in), 0);
    EXPECT_EQ(RunTavoCli({"--data-dir", dir_.path(), "settings", "get", "30"}, out, err, in), 0);
    EXPECT_EQ(outText, "set\n1\n");
    EXPECT_TRUE(PasswordMatches(13, "cli pw"));
    EXPECT_TRUE(TavoCliUsage().contains("settings set-password LEVEL"));
}

}  // namespace
