/*
 * Checks the demo site built from its JSON source, the refusal of faulty sources, and the fully
 * filled configuration from MaximalConfig. The first test compiles the source named by
 * TAVO_DEMO_SOURCE with DemoSite::FromFile and compares its bytes with the file at
 * TAVO_DEMO_CONFIG. It then spot-checks fields of that file. The second feeds small JSON texts to
 * DemoSite::FromJson and looks for the offending entry in the error text, and the third walks
 * every module, channel and mirror of MaximalConfig::Make.
 */
#include <gtest/gtest.h>

#include "DemoSite.h"
#include "MaximalConfig.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;

TEST(DemoSite, TheDemoSourceGivesTheBuiltDemoFile) {
    VigilMemClass fromSource;
    QString error;
    // FromFile fills the image and reports a failure through error, which is printed here if it
    // fails.
    ASSERT_TRUE(DemoSite::FromFile(TAVO_DEMO_SOURCE, fromSource, error)) << error.toStdString();
    VigilMemClass built;
    // ReadFromFile returns 0 when the file was read.
    ASSERT_EQ(built.ReadFromFile(TAVO_DEMO_CONFIG), 0);
    EXPECT_EQ(built.FileBytes(), fromSource.FileBytes());

    int modules = 0;
    // A module is present when its type is nonzero.
    for (int m = 0; m < L::ModuleCount; ++m) modules += built.ModuleType(m) != 0;
    EXPECT_EQ(modules, 12);
    EXPECT_TRUE(built.ValidationAlerion());
    EXPECT_EQ(built.VitesseModbusM(), 19200);
    // Raw bytes are compared, in the unit's own encoding.
    EXPECT_EQ(built.ImpCodeChgt(), QByteArray("\x1b\x45\x1b\x34"));
    EXPECT_EQ(built.TexteStandard(2), QByteArray("R\xe9servoir"));
    EXPECT_EQ(built.ScribTexte(13), QByteArray("R\xe9"
                                               "armement g\xe9n\xe9ral des alarmes"));
    // Module 1 channel 24: watchdog only, a reset mirror to module 15.
    EXPECT_TRUE(built.ScribCdg(0, 23));
    // Indices count from 0, so module 0 channel 23 is the comment's module 1 channel 24.
    EXPECT_FALSE(built.ScribPrint(0, 23));
    EXPECT_EQ(built.MiroirModule(0, 23, 0), 15);
    EXPECT_EQ(built.MiroirVoie(0, 23, 0), 1);
    EXPECT_EQ(built.MiroirType(0, 23, 0), 2);
    // The channel byte holds the contact bit plus four times the kind: 1 is NF with kind 0, and 1
    // + 4*2 = 9 is NF with kind 2.
    EXPECT_EQ(built.VoieConfig(0, 0), 1);  // NF, kind 0
    EXPECT_EQ(built.VoieConfig(0, 4), 9);  // NF, kind 2
}

TEST(DemoSite, FaultySourcesAreRefusedWithTheirEntry) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each error only has to contain its message. For example, "Twelve chars" exceeds the 11
    // characters allowed, and 14400 is not among the speeds.
    const Case cases[] = {
        {"[1]", "not a JSON object"},
        {R"({"TexteStandard": ["Twelve chars"]})", "TexteStandard 1: longer than 11"},
        {R"({"TexteStandard": ["À droite"]})", "code page 437"},
        {R"({"TexteStandard": ["Ωhm"]})", "not in code page 1252"},
        {R"({"VitesseModbusE": 14400})", "VitesseModbusE: not a speed"},
        {R"({"ImpCodeChgt": "1B 00"})", "ImpCodeChgt: bad byte \"00\""},
        {R"({"modules": [{"module": 65, "type": 1}]})", "module: expected a whole number 1..64"},
        {R"({"modules": [{"module": 2, "type": 10}]})", "module 2 type"},
        {R"({"modules": [{"module": 2, "type": 1, "channels": [{"channel": 3, "text": 1}]}]})",
         "module 2 channel 3: a channel with texts needs print or watchdog"},
        {R"({"modules": [{"module": 2, "type": 1, "channels": [{"channel": 3, "mirrors": ["65/1 P"]}]}]})",
         "no such module"},
        {R"({"modules": [{"module": 2, "type": 1, "channels": [{"channel": 3, "mirrors": ["4-1 P"]}]}]})",
         "expected \"module/channel I|P|R\""},
        {R"({"ScribTexte": {"4": "Nobody prints me"}})", "ScribTexte 4: used by no channel"},
    };
    for (const Case& c : cases) {
        VigilMemClass img;
        QString error;
        EXPECT_FALSE(DemoSite::FromJson(c.json, img, error)) << c.json;
        // fromUtf8 keeps any non-ASCII in the expected text intact.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << c.json << " -> " << error.toStdString();
    }
}

TEST(MaximalConfig, EveryObjectOfTheUnitIsFilled) {
    const VigilMemClass img = MaximalConfig::Make();
    // Every text is filled to its full width: 11 bytes for library texts, 60 for scribe texts
    // (numbered from 1), and 19 for each printer code.
    for (int i = 0; i < L::LibraryTextCount; ++i) EXPECT_EQ(img.TexteStandard(i).size(), 11) << i;
    for (int i = 1; i <= L::MaxScribSpeText; ++i) EXPECT_EQ(img.ScribTexte(i).size(), 60) << i;
    EXPECT_EQ(img.ImpCodeChgt().size(), 19);
    EXPECT_EQ(img.ImpCodeRetN().size(), 19);
    for (int m = 0; m < L::ModuleCount; ++m) {
        EXPECT_NE(img.ModuleType(m), 0);
        for (int c = 0; c < L::ChannelCount; ++c) {
            // Each channel prints or has a watchdog, has a scribe text and uses all its mirrors.
            EXPECT_TRUE(img.ScribPrint(m, c) || img.ScribCdg(m, c));
            EXPECT_GT(img.ScribSpeText(m, c), 0);
            for (int k = 0; k < L::MirrorCount; ++k) EXPECT_NE(img.MiroirModule(m, c, k), 0);
        }
    }
    // Filling the image does not leave it marked as modified.
    EXPECT_FALSE(img.Modified());
}

}  // namespace
