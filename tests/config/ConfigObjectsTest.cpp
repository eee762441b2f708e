/*
 * Checks ConfigObjects, which converts between a VigilMemClass image and the 16-bit word blocks
 * exchanged with the unit. It covers each object's register address, bit lookups in the presence
 * maps and the library mask, and the one-word settings. It also covers printer codes, texts in the
 * unit's code page, special-text records, mirror lists, channel bytes and module types. Encoders
 * read one image and decoders (Put…) fill another, so most tests are round trips. Where checked,
 * decoders leave the modified flag off.
 */
#include <gtest/gtest.h>

#include "ConfigObjects.h"
#include "RunTimeError.h"
#include "VigilMemClass.h"

namespace {

using Words = ConfigObjects::Words;

TEST(ConfigObjects, AddressesOfTheObjects) {
    // Mirrors(1, 2) is 0x3000 + 1 * 24 + 2, and Scrib(63, 23) is 0x4000 + 63 * 24 + 23: one
    // register per module and channel, 24 channels per module.
    EXPECT_EQ(ConfigObjects::LibraryText(24), 0x1118);
    EXPECT_EQ(ConfigObjects::Mirrors(1, 2), 0x3000 + 26);
    EXPECT_EQ(ConfigObjects::Scrib(63, 23), 0x4000 + 1535);
    EXPECT_EQ(ConfigObjects::VoieConfigs(63), 0x503F);
}

TEST(ConfigObjects, PresenceMapBitsFollowThreeBytesPerModule) {
    struct Case {
        int module, channel;
        size_t word;
        int32_t value;
    };
    // Bit index = module * 24 + channel, in word index / 16 at bit index % 16. So (1, 23) is bit
    // 47, word 2, bit 15 (0x8000), and (63, 23) is bit 1535, word 95, whose top bit reads as
    // -32768 in a signed word. Each case sets one bit and checks that it matches only its own
    // position.
    const Case cases[] = {
        {0, 0, 0, 0x0001}, {0, 8, 0, 0x0100},  {0, 16, 1, 0x0001},
        {1, 0, 1, 0x0100}, {1, 23, 2, 0x8000}, {63, 23, 95, -32768},
    };
    for (const Case& c : cases) {
        Words map(96, 0);
        map[c.word] = c.value;
        for (int m = 0; m < 64; ++m) {
            for (int ch = 0; ch < 24; ++ch) {
                EXPECT_EQ(ConfigObjects::MapBit(map, m, ch), m == c.module && ch == c.channel)
                    << c.module << "/" << c.channel << " seen at " << m << "/" << ch;
            }
        }
    }
}

TEST(ConfigObjects, LibraryMaskIsTwoWordsLowFirst) {
    // Mask bit i lives in word i / 16 at bit i % 16. 0x8001 sets bits 0 and 15, and 0x0100 in the
    // second word is bit 8 there, which is text 24.
    const Words mask{static_cast<int16_t>(0x8001), 0x0100};
    std::vector<int> set;
    for (int i = 0; i < 25; ++i) {
        if (ConfigObjects::MaskBit(mask, i))
            set.push_back(i);
    }
    EXPECT_EQ(set, (std::vector<int>{0, 15, 24}));
}

TEST(ConfigObjects, OneWordSettings) {
    VigilMemClass img;
    // A default image gives 0 for Alerion, 1 for 80 columns and 0xFF0E for the printer word. The
    // decoders below fill a second image from unit words, for example 7 read as true.
    EXPECT_EQ(ConfigObjects::AlerionWord(img), 0);
    EXPECT_EQ(ConfigObjects::Printer80Word(img), 1);
    EXPECT_EQ(ConfigObjects::PrinterWordValue(img), 0xFF0E);
    img.setValidationAlerion(true);
    img.setImp80Cols(false);
    EXPECT_EQ(ConfigObjects::AlerionWord(img), 1);
    EXPECT_EQ(ConfigObjects::Printer80Word(img), 0);

    VigilMemClass read;
    ConfigObjects::PutAlerion(read, 7);
    ConfigObjects::PutPrinter80(read, 0);
    ConfigObjects::PutSpeedE(read, 15);
    ConfigObjects::PutPrinterWord(read, static_cast<int16_t>(0x000C));
    EXPECT_TRUE(read.ValidationAlerion());
    EXPECT_FALSE(read.Imp80Cols());
    EXPECT_EQ(read.VitesseModbusE(), 19200);
    EXPECT_EQ(read.VitesseImp(), 4800);
    EXPECT_FALSE(read.ImpGestion());
    EXPECT_FALSE(read.Modified());  // decoders never touch the flag
}

TEST(ConfigObjects, PrinterCodesAreRawBytesLowFirst) {
    VigilMemClass img;
    img.setImpCodeChgt("\x1b\xe9\x41");
    img.setImpCodeRetN("\x07");
    // Twenty words of raw bytes, two per word with the low byte first: the change code fills words
    // 0 to 9 and the return code starts at word 10. So 1B E9 becomes 0xE91B with no character
    // conversion.
    const Words words = ConfigObjects::PrinterCodesWords(img);
    ASSERT_EQ(words.size(), 20u);
    EXPECT_EQ(words[0], 0xE91B);  // no code-page conversion
    EXPECT_EQ(words[1], 0x0041);
    EXPECT_EQ(words[10], 0x0007);

    VigilMemClass read;
    Words full(20, 0x4242);  // 20 characters with no zero: stored whole
    // Twenty non-zero bytes fill the change code with no terminating zero, and all twenty are
    // kept.
    ConfigObjects::PutPrinterCodes(read, full);
    EXPECT_EQ(read.ImpCodeChgt(), QByteArray(20, 'B'));
}

TEST(ConfigObjects, LibraryTextsTravelInTheUnitsCodePage) {
    VigilMemClass img;
    img.setTexteStandard(2, "\xe9t\xe9");  // "été"
    // é is sent as 0x82 in the unit's code page, packed low byte first: é,t gives 0x7482 and é,0
    // gives 0x0082, padded to six words. Reading converts 0x82 back to 0xE9.
    const Words words = ConfigObjects::LibraryTextWordsOf(img, 2);
    EXPECT_EQ(words, (Words{0x7482, 0x0082, 0, 0, 0, 0}));

    VigilMemClass read;
    ConfigObjects::PutLibraryText(read, 2, words);
    EXPECT_EQ(read.TexteStandard(2), "\xe9t\xe9");
    // Twelve characters from the unit: the field keeps eleven and its zero.
    ConfigObjects::PutLibraryText(read, 3, Words(6, 0x4141));
    EXPECT_EQ(read.TexteStandard(3), QByteArray(11, 'A'));
    // Clearing leaves an empty text, not eleven stale characters.
    ConfigObjects::ClearLibraryText(read, 3);
    EXPECT_EQ(read.TexteStandard(3), "");
}

// Every non-zero byte value read from the unit into a raw image goes back to the unit unchanged, in
// library texts and in special texts; the converted coding does not keep them all.
TEST(ConfigObjects, RawImageMovesTheUnitsBytesUnchanged) {
    // unitBytes cycles through 1 to 255 and never yields zero, which would end a text. pack puts
    // two bytes per word, low byte first. Library texts take 11 characters and special texts 60,
    // so the loops cover every non-zero value.
    auto unitBytes = [](int first, int count) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i) bytes.append(static_cast<char>(1 + (first + i) % 255));
        return bytes;
    };
    auto pack = [](const QByteArray& bytes, int words) {
        Words packed(words, 0);
        for (int i = 0; i < bytes.size(); ++i)
            packed[i / 2] |= static_cast<uint8_t>(bytes[i]) << (8 * (i % 2));
        return packed;
    };
    VigilMemClass raw;
    raw.setTextCoding(UnitTextCoding::Raw);
    VigilMemClass converted;
    int changedByConversion = 0;
    for (int first = 0; first < 255; first += 11) {
        const Words library = pack(unitBytes(first, 11), 6);
        ConfigObjects::PutLibraryText(raw, 0, library);
        EXPECT_EQ(ConfigObjects::LibraryTextWordsOf(raw, 0), library) << first;
        ConfigObjects::PutLibraryText(converted, 0, library);
        changedByConversion += ConfigObjects::LibraryTextWordsOf(converted, 0) != library;
    }
    for (int first = 0; first < 255; first += 60) {
        // A special-text record: two header words, then 30 text words, then a zero word, 33 words
        // in all.
        Words scrib{0x0045, 7};
        const Words text = pack(unitBytes(first, 60), 30);
        scrib.insert(scrib.end(), text.begin(), text.end());
        scrib.push_back(0);
        ConfigObjects::PutScrib(raw, 3, 4, scrib);
        EXPECT_EQ(ConfigObjects::ScribWordsOf(raw, 3, 4), scrib) << first;
    }
    // At least one library block changed under the converted coding, which shows the raw coding is
    // needed to keep every byte. A copy keeps its coding.
    EXPECT_GT(changedByConversion, 0);
    VigilMemClass copy = raw;
    EXPECT_EQ(copy.TextCoding(), UnitTextCoding::Raw);
}

TEST(ConfigObjects, ScribRecordCarriesTheSpecialTextItNames) {
    VigilMemClass img;
    img.setScribStdText(1, 2, 5);
    img.setScribPrint(1, 2, true);
    img.setScribSpeText(1, 2, 300);
    const QByteArray sixty = QByteArray("\xe0") + QByteArray(59, 'x');
    img.setScribTexte(300, sixty);
    // Standard text 5 with printing on gives 0x45 in word 0 and word 1 holds special text number
    // 300. Words 2 to 31 carry that text's 60 bytes and word 32 is zero. Two records naming 300
    // both point at the one shared ScribTexte entry.
    const Words words = ConfigObjects::ScribWordsOf(img, 1, 2);
    ASSERT_EQ(words.size(), 33u);
    EXPECT_EQ(words[0], 0x45);
    EXPECT_EQ(words[1], 300);
    EXPECT_EQ(words[2], 0x7885);  // "à" as 0x85, then "x"
    EXPECT_EQ(words[31], 0x7878);
    EXPECT_EQ(words[32], 0);

    VigilMemClass read;
    ConfigObjects::PutScrib(read, 4, 5, words);
    ConfigObjects::PutScrib(read, 6, 7, words);  // the same number: one shared entry
    EXPECT_EQ(read.ScribStdText(4, 5), 5);
    EXPECT_TRUE(read.ScribPrint(6, 7));
    EXPECT_EQ(read.ScribSpeText(6, 7), 300);
    EXPECT_EQ(read.ScribTexte(300), sixty);
    EXPECT_FALSE(read.Modified());
}

TEST(ConfigObjects, ScribRecordSecondByteIsKept) {
    VigilMemClass read;
    Words words(33, 0);
    // The high byte of word 0 has no setter in this test, yet it survives the round trip
    // unchanged.
    words[0] = 0x5AC1;
    words[1] = 1;
    ConfigObjects::PutScrib(read, 0, 0, words);
    EXPECT_EQ(ConfigObjects::ScribWordsOf(read, 0, 0)[0], 0x5AC1);
}

TEST(ConfigObjects, ASpecialTextNumberOutOfRangeRaisesError9) {
    VigilMemClass read;
    Words words(33, 0);
    words[0] = 0x40;
    // ScribTexte has 321 entries, so 321 is one past the last valid number, and -1 is rejected as
    // well. Error 9 is raised only after the record's own fields were stored.
    words[1] = 321;
    try {
        ConfigObjects::PutScrib(read, 0, 0, words);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    EXPECT_TRUE(read.ScribPrint(0, 0));  // the record itself was stored first
    words[1] = -1;
    EXPECT_THROW(ConfigObjects::PutScrib(read, 0, 1, words), RunTimeError);
}

TEST(ConfigObjects, MirrorsAndChannelBytesPackLowFirst) {
    VigilMemClass img;
    img.setMiroirModule(2, 3, 0, 64);
    img.setMiroirVoie(2, 3, 0, 24);
    img.setMiroirType(2, 3, 0, 1);
    img.setMiroirModule(2, 3, 19, 1);
    img.setVoieConfig(5, 0, 1);
    img.setVoieConfig(5, 1, 8);
    img.setVoieConfig(5, 23, 9);
    // One word per mirror entry, with module 64 in the low byte and channel and type sharing the
    // high byte; entry 19 holds only module 1. Channel values pack two per word, low byte first:
    // channels 0 and 1 give 0x0801, and channel 23 is the high byte of word 11 (0x0900).
    const Words mirrors = ConfigObjects::MirrorWordsOf(img, 2, 3);
    ASSERT_EQ(mirrors.size(), 20u);
    EXPECT_EQ(mirrors[0], 0x3840);
    EXPECT_EQ(mirrors[19], 0x0001);
    const Words channels = ConfigObjects::VoieConfigWordsOf(img, 5);
    ASSERT_EQ(channels.size(), 12u);
    EXPECT_EQ(channels[0], 0x0801);
    EXPECT_EQ(channels[11], 0x0900);

    VigilMemClass read;
    ConfigObjects::PutMirrors(read, 7, 8, mirrors);
    ConfigObjects::PutVoieConfigs(read, 9, channels);
    EXPECT_EQ(read.MiroirVoie(7, 8, 0), 24);
    EXPECT_EQ(read.MiroirType(7, 8, 0), 1);
    EXPECT_EQ(read.MiroirModule(7, 8, 19), 1);
    EXPECT_EQ(read.VoieConfig(9, 1), 8);
    EXPECT_EQ(read.VoieConfig(9, 23), 9);
}

TEST(ConfigObjects, ModuleTypesOneWordEach) {
    VigilMemClass img;
    img.setModuleType(0, 9);
    img.setModuleType(63, -1);
    // One signed word per module, so -1 goes out as -1 and comes back as -1.
    const Words words = ConfigObjects::ModuleTypeWordsOf(img);
    ASSERT_EQ(words.size(), 64u);
    EXPECT_EQ(words[0], 9);
    EXPECT_EQ(words[63], -1);
    VigilMemClass read;
    ConfigObjects::PutModuleTypes(read, words);
    EXPECT_EQ(read.ModuleType(63), -1);
}

}  // namespace
