// Setting properties by their dump-config names (tavo-cli config-set), with the image's rules.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "CliRun.h"
#include "ConfigPropertySetter.h"
#include "EditingTestImage.h"
#include "ImageDiff.h"
#include "VigilMemClass.h"

namespace {

// Each case pairs an assignment in dump-config form with a check on the resulting image. Together
// they cover speeds, booleans written as 0/1 or false, hex byte codes, texts, and one to three
// bracketed indices reaching module 63 and the third mirror index at 19.
TEST(ConfigPropertySetter, AcceptedValuesReachTheirProperty) {
    struct Case {
        // The text handed to Set, exactly as a user would type it after the command name.
        const char* assignment;
        // Reads the property back through the image's own getters; some checks also look at a
        // second property that the assignment touches or must leave alone.
        std::function<bool(const VigilMemClass&)> holds;
    };
    // Worked cases: "VitesseImp=1200" also turns ImpGestion on, while "ImpGestion=0" leaves the
    // printer speed at the image's 4800. Hex pairs become bytes with or without spaces and in
    // either case ("1b46" gives two bytes). An empty value after '=' empties a code. ModuleType
    // takes a negative value such as -3, and MiroirModule takes 64.
    const Case cases[] = {
        {"VitesseModbusM=19200", [](const VigilMemClass& im) { return im.VitesseModbusM() == 19200; }},
        {"VitesseModbusE=38400", [](const VigilMemClass& im) { return im.VitesseModbusE() == 38400; }},
        {"VitesseImp=1200",
         [](const VigilMemClass& im) { return im.VitesseImp() == 1200 && im.ImpGestion(); }},
        {"ImpGestion=0", [](const VigilMemClass& im) { return !im.ImpGestion() && im.VitesseImp() == 4800; }},
        {"Imp80Cols=false", [](const VigilMemClass& im) { return !im.Imp80Cols(); }},
        {"ValidationAlerion=1", [](const VigilMemClass& im) { return im.ValidationAlerion(); }},
        {"ImpCodeChgt=1B 41 42", [](const VigilMemClass& im) { return im.ImpCodeChgt() == "\x1B\x41\x42"; }},
        {"ImpCodeRetN=1b46", [](const VigilMemClass& im) { return im.ImpCodeRetN() == "\x1B\x46"; }},
        {"ImpCodeRetN=", [](const VigilMemClass& im) { return im.ImpCodeRetN().isEmpty(); }},
        {"TexteStandard[3]=Porte", [](const VigilMemClass& im) { return im.TexteStandard(3) == "Porte"; }},
        {"TexteStandard[24]=Réservoir",
         [](const VigilMemClass& im) { return im.TexteStandard(24) == "R\xE9servoir"; }},
        {"ModuleType[5]=2", [](const VigilMemClass& im) { return im.ModuleType(5) == 2; }},
        {"ModuleType[63]=-3", [](const VigilMemClass& im) { return im.ModuleType(63) == -3; }},
        {"VoieConfig[5][3]=4", [](const VigilMemClass& im) { return im.VoieConfig(5, 3) == 4; }},
        {"ScribStdText[0][23]=25", [](const VigilMemClass& im) { return im.ScribStdText(0, 23) == 25; }},
        {"ScribPrint[1][2]=1", [](const VigilMemClass& im) { return im.ScribPrint(1, 2); }},
        {"ScribCdg[63][23]=1", [](const VigilMemClass& im) { return im.ScribCdg(63, 23); }},
        {"ScribSpeText[2][2]=319", [](const VigilMemClass& im) { return im.ScribSpeText(2, 2) == 319; }},
        {"ScribTexte[320]=Fin", [](const VigilMemClass& im) { return im.ScribTexte(320) == "Fin"; }},
        {"MiroirModule[1][2][19]=64",
         [](const VigilMemClass& im) { return im.MiroirModule(1, 2, 19) == 64; }},
        {"MiroirVoie[1][2][3]=24", [](const VigilMemClass& im) { return im.MiroirVoie(1, 2, 3) == 24; }},
        {"MiroirType[1][2][3]=3", [](const VigilMemClass& im) { return im.MiroirType(1, 2, 3) == 3; }},
    };
    // A fresh image for every case, so no assignment sees the change made by an earlier one.
    for (const Case& c : cases) {
        VigilMemClass image = EditingTestImage();
        // Set answers an empty string on success and a reason otherwise. The assignment is
        // converted from UTF-8, so the accented library text arrives as characters and is stored
        // as one byte per letter.
        EXPECT_EQ(ConfigPropertySetter::Set(image, QString::fromUtf8(c.assignment)), "") << c.assignment;
        EXPECT_TRUE(c.holds(image)) << c.assignment;
        // EditingTestImage clears the modified flag before returning, so a set flag here can only
        // come from Set.
        EXPECT_TRUE(image.Modified()) << c.assignment;
    }
}

// A refused assignment returns a reason and leaves the image exactly as it was, including its
// modified flag.
TEST(ConfigPropertySetter, RefusedValuesChangeNothing) {
    // The two adjacent literals of the ScribTexte case join into one assignment of 61 characters.
    // Modified and Filename are refused even though the image has such properties; the last two
    // entries lack a value or a name.
    const char* const cases[] = {
        "VitesseModbusM=14400",  // not in the speed table
        "VitesseImp=fast",       // not a number
        "ImpGestion=2",          // not a boolean
        "ImpCodeChgt=1B 00 41",  // a zero byte would end the code
        "ImpCodeChgt=1B4",       // half a byte
        "ImpCodeChgt=01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14",  // 20 bytes
        "TexteStandard[3]=Twelve chars",  // longer than the field keeps
        "TexteStandard[3]=À côté",        // the unit has no capital A grave
        "TexteStandard[25]=X",            // index out of range
        "TexteStandard=X",                // index missing
        "ModuleType[5][1]=2",             // an index too many
        "ModuleType[64]=1",
        "ModuleType[5]=40000",  // not 16 bits
        "VoieConfig[5][3]=256",
        "ScribStdText[0][0]=26",
        "ScribSpeText[0][0]=320",
        "ScribTexte[1]="
        "0123456789012345678901234567890123456789012345678901234567890",  // 61 characters
        "MiroirModule[0][0][0]=65",
        "MiroirVoie[0][0][20]=1",
        "MiroirType[0][0][0]=4",
        "Modified=1",
        "Filename=x.cfg",
        "Nothing=1",
        "VitesseModbusM",
        "[3]=1",
    };
    for (const char* assignment : cases) {
        VigilMemClass image = EditingTestImage();
        // A copy taken before Set, so ImageDiff can compare every property afterwards; an empty
        // diff means nothing moved.
        const VigilMemClass before = image;
        EXPECT_NE(ConfigPropertySetter::Set(image, QString::fromUtf8(assignment)), "") << assignment;
        EXPECT_EQ(ImageDiff(before, image), "") << assignment;
        // Even a partial change would set this flag, so the check also catches a setter that ran
        // before the refusal was decided.
        EXPECT_FALSE(image.Modified()) << assignment;
    }
}

// SetAll is all or nothing. "ModuleType[0]=4" is valid on its own, but it must not survive when
// "VitesseImp=14400" in the same list is refused.
TEST(ConfigPropertySetter, SetAllSetsEverythingOrNothing) {
    VigilMemClass image = EditingTestImage();
    const VigilMemClass before = image;
    const QString why = ConfigPropertySetter::SetAll(image, {"ModuleType[0]=4", "VitesseImp=14400"});
    // The reason names the refused assignment first, followed by ": " and the explanation.
    EXPECT_TRUE(why.startsWith("VitesseImp=14400: ")) << why.toStdString();
    EXPECT_EQ(ImageDiff(before, image), "");
    // The same list with an accepted speed commits both changes.
    EXPECT_EQ(ConfigPropertySetter::SetAll(image, {"ModuleType[0]=4", "VitesseImp=2400"}), "");
    EXPECT_EQ(image.ModuleType(0), 4);
    EXPECT_EQ(image.VitesseImp(), 2400);
}

// ---- the command ----

class ConfigSet : public ::testing::Test {
protected:
    // Each test gets its own temporary directory holding site.cfg, saved from EditingTestImage,
    // because gtest builds a new fixture for every test.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath("site.cfg");
        VigilMemClass image = EditingTestImage();
        ASSERT_EQ(image.SaveToFile(file), 0);
    }
    // Returns an empty array when the file cannot be opened, so a file that vanished compares
    // unequal to the bytes saved in SetUp.
    QByteArray bytes() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString file;
};

// A successful config-set exits with 0, prints nothing on standard output and saves all three
// assignments in one run.
TEST_F(ConfigSet, SetsTheValuesAndSavesTheFile) {
    const CliRun run =
        RunCli({"config-set", file, "TexteStandard[3]=Porte", "ModuleType[5]=2", "VoieConfig[5][3]=4"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    VigilMemClass saved;
    ASSERT_EQ(saved.ReadFromFile(file), 0);
    EXPECT_EQ(saved.TexteStandard(3), "Porte");
    EXPECT_EQ(saved.ModuleType(5), 2);
    EXPECT_EQ(saved.VoieConfig(5, 3), 4);
    // An untouched library text shows that the rest of the image survives the rewrite.
    EXPECT_EQ(saved.TexteStandard(0), "Boiler");
    // Only site.cfg is left in the directory, so the save leaves no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList("site.cfg")) << "no temporary file left";
}

// The first case holds a valid assignment before the refused one, and the file must still keep its
// original bytes. Exit statuses are 65 for a refused or unknown assignment, 64 for a missing
// assignment list and 66 for a missing file.
TEST_F(ConfigSet, ARefusedValueLeavesTheFileAsItWas) {
    const QByteArray before = bytes();
    struct Case {
        QStringList args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"config-set", file, "ModuleType[0]=4", "VitesseModbusM=14400"}, 65, "VitesseModbusM=14400"},
        {{"config-set", file, "Unknown=1"}, 65, "Unknown"},
        {{"config-set", file}, 64, "usage"},
        {{"config-set", dir.filePath("missing.cfg"), "ModuleType[0]=4"}, 66, "missing.cfg"},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        // Exactly one newline on standard error: every failure is reported as a single line.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        // Compared byte for byte with the file read before any case ran, so no case may have
        // rewritten it.
        EXPECT_EQ(bytes(), before) << c.args.join(' ').toStdString();
    }
}

}  // namespace
