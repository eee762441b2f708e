/*
 * Pins down VigilMemClass's byte image: where each property lies in the file layout, which values
 * and indices the setters accept, and how refused writes leave both the bytes and the Modified
 * flag alone. Most tests compare FileBytes before and after a write with changedBytes, so a write
 * that also disturbs a neighbouring byte fails. Other tests cover text truncation and zero
 * padding, bit fields that share a byte, copies and transfers made without a link.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ReportRecorder.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;

// The bytes where two images differ, offset -> byte of `after`.
std::map<int, int> changedBytes(const VigilMemClass& before, const VigilMemClass& after) {
    // The map holds only the offsets that differ, each with the byte of `after`, so an exact map
    // comparison also catches stray writes.
    std::map<int, int> diff;
    for (int i = 0; i < L::FileSize; ++i) {
        if (before.FileBytes()[i] != after.FileBytes()[i])
            diff[i] = after.FileBytes()[i];
    }
    return diff;
}

TEST(VigilMemClass, NewImageHoldsTheCreationDefaults) {
    const VigilMemClass img;
    std::map<int, int> nonZero;
    for (int i = 0; i < L::FileSize; ++i) {
        if (img.FileBytes()[i] != 0)
            nonZero[i] = img.FileBytes()[i];
    }
    // The index 0x0E (14) at offsets 6, 8 and 10 reads back as 9600 baud. The 0xFF at offset 11
    // reads back as ImpGestion true. A zero width word reads back as Imp80Cols true.
    EXPECT_EQ(nonZero, (std::map<int, int>{{6, 0x0E}, {8, 0x0E}, {10, 0x0E}, {11, 0xFF}}));
    EXPECT_FALSE(img.Modified());
    EXPECT_TRUE(img.Filename().isEmpty());
    EXPECT_FALSE(img.ValidationAlerion());
    EXPECT_EQ(img.VitesseModbusE(), 9600);
    EXPECT_EQ(img.VitesseModbusM(), 9600);
    EXPECT_EQ(img.VitesseImp(), 9600);
    EXPECT_TRUE(img.ImpGestion());
    EXPECT_TRUE(img.Imp80Cols());
    EXPECT_TRUE(img.ImpCodeChgt().isEmpty());
    EXPECT_TRUE(img.TexteStandard(0).isEmpty());
    EXPECT_EQ(img.ModuleType(0), 0);
}

// Each write lands at its place in the file layout and nowhere else.
TEST(VigilMemClass, EachFieldLivesAtItsOffset) {
    // `bytes` lists every byte the write must change, and no other byte may change.
    struct Case {
        const char* what;
        std::function<void(VigilMemClass&)> write;
        std::map<int, int> bytes;
    };
    // Offsets follow from the record sizes. ScribCdg(63,23) is at 352 + (63*24+23)*4. ScribSpeText
    // is stored little-endian at record + 2, so 0x13F becomes 3F 01. VoieConfig keeps only the low
    // byte of 0x105. MiroirType(63,23,19) is at 27741 + ((1535*20)+19)*2 + 1 = 89180, where type 2
    // becomes 0x40.
    const Case cases[] = {
        {"ValidationAlerion", [](auto& i) { i.setValidationAlerion(true); }, {{0, 0xFF}, {1, 0xFF}}},
        {"Imp80Cols false", [](auto& i) { i.setImp80Cols(false); }, {{4, 0xFF}, {5, 0xFF}}},
        {"VitesseModbusE 19200", [](auto& i) { i.setVitesseModbusE(19200); }, {{6, 15}}},
        {"VitesseModbusM 1200", [](auto& i) { i.setVitesseModbusM(1200); }, {{8, 7}}},
        {"VitesseImp 4800", [](auto& i) { i.setVitesseImp(4800); }, {{10, 12}}},
        {"ImpGestion false", [](auto& i) { i.setImpGestion(false); }, {{11, 0x00}}},
        {"ImpCodeChgt", [](auto& i) { i.setImpCodeChgt("\x1b\x45"); }, {{12, 0x1B}, {13, 0x45}}},
        {"ImpCodeRetN", [](auto& i) { i.setImpCodeRetN("\x1b"); }, {{32, 0x1B}}},
        {"TexteStandard(0)", [](auto& i) { i.setTexteStandard(0, "A"); }, {{52, 'A'}}},
        {"TexteStandard(24)", [](auto& i) { i.setTexteStandard(24, "Z"); }, {{52 + 24 * 12, 'Z'}}},
        {"ScribStdText(0,0)", [](auto& i) { i.setScribStdText(0, 0, 5); }, {{352, 5}}},
        {"ScribPrint(1,2)", [](auto& i) { i.setScribPrint(1, 2, true); }, {{352 + 26 * 4, 0x40}}},
        {"ScribCdg(63,23)", [](auto& i) { i.setScribCdg(63, 23, true); }, {{352 + 1535 * 4, 0x80}}},
        {"ScribSpeText(0,1)", [](auto& i) { i.setScribSpeText(0, 1, 0x13F); }, {{358, 0x3F}, {359, 0x01}}},
        {"ScribTexte(0)", [](auto& i) { i.setScribTexte(0, "x"); }, {{6496, 'x'}}},
        {"ScribTexte(320)", [](auto& i) { i.setScribTexte(320, "y"); }, {{6496 + 320 * 61, 'y'}}},
        {"ModuleType(0)", [](auto& i) { i.setModuleType(0, 9); }, {{26077, 9}}},
        {"ModuleType(63)", [](auto& i) { i.setModuleType(63, -2); }, {{26203, 0xFE}, {26204, 0xFF}}},
        {"VoieConfig(0,0)", [](auto& i) { i.setVoieConfig(0, 0, 0x105); }, {{26205, 0x05}}},
        {"VoieConfig(2,3)", [](auto& i) { i.setVoieConfig(2, 3, 4); }, {{26205 + 51, 4}}},
        {"MiroirModule(0,0,0)", [](auto& i) { i.setMiroirModule(0, 0, 0, 64); }, {{27741, 64}}},
        {"MiroirModule(0,0,19)", [](auto& i) { i.setMiroirModule(0, 0, 19, 1); }, {{27741 + 38, 1}}},
        {"MiroirVoie(0,1,0)", [](auto& i) { i.setMiroirVoie(0, 1, 0, 24); }, {{27741 + 41, 24}}},
        {"MiroirType(63,23,19)", [](auto& i) { i.setMiroirType(63, 23, 19, 2); }, {{89180, 0x40}}},
    };
    // Each case starts from a fresh image, so no earlier case's write can leave bytes behind.
    for (const Case& c : cases) {
        const VigilMemClass before;
        VigilMemClass after = before;
        c.write(after);
        EXPECT_EQ(changedBytes(before, after), c.bytes) << c.what;
        EXPECT_TRUE(after.Modified()) << c.what;
    }
}

// Modified is set on any accepted write, even one that stores the byte already there. setFilename
// does not count as a change of content.
TEST(VigilMemClass, EveryAcceptedWriteSetsModifiedEvenWithTheSameValue) {
    VigilMemClass img;
    img.setModuleType(5, 0);
    EXPECT_TRUE(img.Modified());
    img.setModified(false);
    img.setImpGestion(true);
    EXPECT_TRUE(img.Modified());
    img.setModified(false);
    img.setFilename("x.cfg");  // not content
    EXPECT_FALSE(img.Modified());
}

// A speed missing from the table stores nothing, yet it still sets Modified, unlike the refused
// writes in ValueBoundsAreEnforced.
TEST(VigilMemClass, SpeedOutsideTheTableKeepsTheSpeedButSetsModified) {
    VigilMemClass img;
    img.setVitesseModbusE(14400);
    img.setVitesseModbusM(14400);
    img.setVitesseImp(14400);
    EXPECT_EQ(img.VitesseModbusE(), 9600);
    EXPECT_EQ(img.VitesseModbusM(), 9600);
    EXPECT_EQ(img.VitesseImp(), 9600);
    EXPECT_TRUE(img.Modified());
}

// The loop writes the table in order, so the index byte ends at the last entry's position, 18,
// which reads back as 112000.
TEST(VigilMemClass, EveryTablePositionReadsBack) {
    VigilMemClass img;
    for (int32_t bauds : VigilMemClass::SpeedTable()) {
        img.setVitesseModbusE(bauds);
        EXPECT_EQ(img.VitesseModbusE(), bauds);
    }
    EXPECT_EQ(img.FileBytes()[L::SpeedIndexE], 18);
    EXPECT_EQ(img.VitesseModbusE(), 112000);
}

// The low byte of the printer word holds the speed index (2400 gives 10) and the high byte holds
// ImpGestion (0xFF or 0x00). Each setter leaves the other byte as it was.
TEST(VigilMemClass, PrinterSpeedAndImpGestionShareAWordIndependently) {
    VigilMemClass img;
    img.setVitesseImp(1200);
    img.setImpGestion(false);
    EXPECT_EQ(img.VitesseImp(), 1200);
    EXPECT_FALSE(img.ImpGestion());
    img.setVitesseImp(2400);
    EXPECT_FALSE(img.ImpGestion());
    img.setImpGestion(true);
    EXPECT_EQ(img.VitesseImp(), 2400);
    EXPECT_EQ(img.FileBytes()[L::PrinterWord], 10);
    EXPECT_EQ(img.FileBytes()[L::PrinterWord + 1], 0xFF);
}

// Each text field keeps room for a terminating zero: library texts keep 11 of their 12 bytes,
// special texts 60 of 61, and the 20-byte change code 19.
TEST(VigilMemClass, TextsAreCutToTheirFieldAndZeroPadded) {
    VigilMemClass img;
    img.setTexteStandard(3, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(img.TexteStandard(3), "ABCDEFGHIJK");
    const int at = L::LibraryTextAt(3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(img.FileBytes().data()) + at, 12),
              QByteArray("ABCDEFGHIJK\0", 12));
    img.setScribTexte(7, QByteArray(70, 'e'));
    EXPECT_EQ(img.ScribTexte(7), QByteArray(60, 'e'));
    img.setImpCodeChgt(QByteArray(25, '\x1b'));
    EXPECT_EQ(img.ImpCodeChgt(), QByteArray(19, '\x1b'));
    // A shorter value clears the rest of the field.
    img.setTexteStandard(3, "AB");
    // Rewriting with a shorter text zeroes the whole tail, not just the byte after the text.
    EXPECT_EQ(img.TexteStandard(3), "AB");
    EXPECT_EQ(img.FileBytes()[at + 2], 0);
    EXPECT_EQ(img.FileBytes()[at + 10], 0);
}

TEST(VigilMemClass, AZeroByteEndsAPrinterCode) {
    VigilMemClass img;
    // The getter cuts at the first zero byte, so 0x41 is unreachable through ImpCodeRetN.
    img.setImpCodeRetN(QByteArray("\x1b\x00\x41", 3));
    EXPECT_EQ(img.ImpCodeRetN(), QByteArray("\x1b"));
    // The bytes after the zero are stored but never read back.
    EXPECT_EQ(img.FileBytes()[L::CodeRetN + 2], 0x41);
}

TEST(VigilMemClass, HighBytesAreKeptInTexts) {
    VigilMemClass img;
    // Bytes above 0x7F must come back unchanged, which shows that no character conversion happens
    // on store or read.
    const QByteArray accents(
        "\xe9t\xe9 \xe0 l'\xe9"
        "cole");  // "été à l'école" in code page 1252
    img.setScribTexte(1, accents);
    EXPECT_EQ(img.ScribTexte(1), accents);
}

TEST(VigilMemClass, ZeroAddAndZeroDel) {
    // ZeroAdd pads to exactly n bytes, or cuts to n - 1 bytes plus a zero, so "abcdef" with 4
    // gives "abc\0". ZeroDel cuts at the first zero, so a leading zero gives an empty result.
    EXPECT_EQ(VigilMemClass::ZeroAdd("abc", 5), QByteArray("abc\0\0", 5));
    EXPECT_EQ(VigilMemClass::ZeroAdd("abcdef", 4), QByteArray("abc\0", 4));
    EXPECT_EQ(VigilMemClass::ZeroAdd("", 2), QByteArray("\0\0", 2));
    EXPECT_EQ(VigilMemClass::ZeroDel(QByteArray("ab\0cd", 5)), "ab");
    EXPECT_EQ(VigilMemClass::ZeroDel("abc"), "abc");
    EXPECT_EQ(VigilMemClass::ZeroDel(QByteArray("\0x", 2)), "");
}

// Values at the edge: the first one is stored, the second one refused without a trace.
TEST(VigilMemClass, ValueBoundsAreEnforced) {
    // Each case gives the highest accepted value and values past it. MiroirVoie also refuses 31
    // and ScribStdText 63, so the bound is the value range and not just the value one past it.
    struct Case {
        const char* what;
        std::function<void(VigilMemClass&, int)> write;
        std::function<int(const VigilMemClass&)> read;
        int accepted;
        std::vector<int> refused;
    };
    const Case cases[] = {
        {"ScribStdText",
         [](auto& i, int v) { i.setScribStdText(2, 3, v); },
         [](const auto& i) { return int(i.ScribStdText(2, 3)); },
         25,
         {26, -1, 63}},
        {"ScribSpeText",
         [](auto& i, int v) { i.setScribSpeText(2, 3, v); },
         [](const auto& i) { return int(i.ScribSpeText(2, 3)); },
         319,
         {320, -1}},
        {"MiroirModule",
         [](auto& i, int v) { i.setMiroirModule(2, 3, 4, v); },
         [](const auto& i) { return int(i.MiroirModule(2, 3, 4)); },
         64,
         {65, -1}},
        {"MiroirVoie",
         [](auto& i, int v) { i.setMiroirVoie(2, 3, 4, v); },
         [](const auto& i) { return int(i.MiroirVoie(2, 3, 4)); },
         24,
         {25, 31, -1}},
        {"MiroirType",
         [](auto& i, int v) { i.setMiroirType(2, 3, 4, v); },
         [](const auto& i) { return int(i.MiroirType(2, 3, 4)); },
         3,
         {4, -1}},
    };
    for (const Case& c : cases) {
        VigilMemClass img;
        c.write(img, c.accepted);
        EXPECT_EQ(c.read(img), c.accepted) << c.what;
        for (int bad : c.refused) {
            // Clearing the flag first means that a Modified flag still false afterwards proves the
            // refused write did not set it.
            img.setModified(false);
            const std::vector<uint8_t> before = img.FileBytes();
            c.write(img, bad);
            EXPECT_EQ(img.FileBytes(), before) << c.what << " " << bad;
            EXPECT_FALSE(img.Modified()) << c.what << " " << bad;
        }
    }
}

// The print bit 0x40, the watchdog bit 0x80 and the library text share one record byte. After
// print and text are cleared, only 0x80 remains.
TEST(VigilMemClass, BitFieldsKeepTheirNeighbours) {
    VigilMemClass img;
    img.setScribPrint(1, 1, true);
    img.setScribCdg(1, 1, true);
    img.setScribStdText(1, 1, 25);
    EXPECT_TRUE(img.ScribPrint(1, 1));
    EXPECT_TRUE(img.ScribCdg(1, 1));
    img.setScribStdText(1, 1, 0);
    EXPECT_TRUE(img.ScribPrint(1, 1));
    img.setScribPrint(1, 1, false);
    EXPECT_TRUE(img.ScribCdg(1, 1));
    EXPECT_EQ(img.FileBytes()[L::ScribRecordAt(1, 1)], 0x80);

    // The mirror's second byte holds the type above the channel: type 3 with channel 1 gives 0x60
    // | 0x01 = 0x61.
    img.setMiroirVoie(0, 0, 0, 24);
    img.setMiroirType(0, 0, 0, 3);
    EXPECT_EQ(img.MiroirVoie(0, 0, 0), 24);
    img.setMiroirVoie(0, 0, 0, 1);
    EXPECT_EQ(img.MiroirType(0, 0, 0), 3);
    EXPECT_EQ(img.FileBytes()[L::MirrorAt(0, 0, 0) + 1], 0x61);
}

// Out-of-range indices on either side, including -1, must write no byte and must not set Modified.
TEST(VigilMemClass, IndicesOutOfRangeReadNothingAndWriteNothing) {
    ReportRecorder recorder;
    VigilMemClass img;
    const std::vector<uint8_t> fresh = img.FileBytes();
    img.setModuleType(64, 7);
    img.setModuleType(-1, 7);
    img.setTexteStandard(25, "x");
    img.setScribTexte(321, "x");
    img.setVoieConfig(0, 24, 1);
    img.setVoieConfig(64, 0, 1);
    img.setScribPrint(0, -1, true);
    img.setScribSpeText(64, 0, 1);
    img.setMiroirModule(0, 0, 20, 1);
    img.setMiroirType(0, 24, 0, 1);
    EXPECT_EQ(img.FileBytes(), fresh);
    EXPECT_FALSE(img.Modified());

    // Writing index 0 first means that a getter reaching a wrong offset would return nonzero
    // instead of the expected 0 or empty.
    img.setModuleType(0, 7);
    img.setTexteStandard(0, "x");
    img.setMiroirModule(0, 0, 0, 1);
    EXPECT_EQ(img.ModuleType(64), 0);
    EXPECT_EQ(img.TexteStandard(-1), "");
    EXPECT_EQ(img.TexteStandard(25), "");
    EXPECT_EQ(img.ScribTexte(321), "");
    EXPECT_EQ(img.MiroirModule(0, 0, 20), 0);
    EXPECT_EQ(img.VoieConfig(64, 0), 0);
    EXPECT_FALSE(img.ScribPrint(0, 24));
    EXPECT_TRUE(recorder.reports.empty());
}

// The width byte stores the complement: 80 columns give 0x00, otherwise 0xFF.
TEST(VigilMemClass, Imp80ColsIsTheComplementOfTheWidthWord) {
    VigilMemClass img;
    img.setImp80Cols(false);
    EXPECT_FALSE(img.Imp80Cols());
    EXPECT_EQ(img.FileBytes()[L::PrinterWidth], 0xFF);
    img.setImp80Cols(true);
    EXPECT_TRUE(img.Imp80Cols());
    EXPECT_EQ(img.FileBytes()[L::PrinterWidth], 0x00);
}

// A copy carries the bytes, the file name and the Modified flag, and a change to it does not reach
// the original.
TEST(VigilMemClass, CopiesAreIndependent) {
    VigilMemClass img;
    img.setTexteStandard(0, "orig");
    img.setFilename("/tmp/a.cfg");

    VigilMemClass copy = img;
    copy.setTexteStandard(0, "copy");
    EXPECT_EQ(img.TexteStandard(0), "orig");
    EXPECT_EQ(copy.Filename(), "/tmp/a.cfg");
    EXPECT_TRUE(copy.Modified());

    img = copy;
    EXPECT_EQ(img.TexteStandard(0), "copy");
}

// Without a link, both transfers return 0 and Modified stays false.
TEST(VigilMemClass, ATransferWithoutALinkIsReported) {
    ReportRecorder recorder;
    VigilMemClass img;
    ASSERT_EQ(img.Link(), nullptr);
    EXPECT_EQ(img.ReadFromVigil(1), 0);
    EXPECT_EQ(img.SaveToVigil(1), 0);
    ASSERT_EQ(recorder.reports.size(), 2u);
    EXPECT_EQ(recorder.reports[0].where, "VigilMemClass.ReadFromVigil");
    EXPECT_EQ(recorder.reports[0].number, 91);
    EXPECT_EQ(recorder.reports[1].where, "VigilMemClass.SaveToVigil");
    EXPECT_FALSE(img.Modified());
}

}  // namespace
