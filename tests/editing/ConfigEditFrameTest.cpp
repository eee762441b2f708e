// The editor's frame without its window: opening, the Apply flags, the global Apply, pages 1 and 2.
#include <gtest/gtest.h>

#include <QTemporaryFile>
#include <functional>

#include "ConfigEditModel.h"
#include "EditingTestImage.h"
#include "ImageDiff.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;
using SL = ConfigEditModel::SpeedList;
using Row = ConfigEditModel::CodeRow;
using Check = ConfigEditModel::Check;

// The image as its bytes, to compare before and after.
std::vector<uint8_t> bytesOf(const VigilMemClass& image) {
    return image.FileBytes();
}

// A model fresh from the image has no pending edit. Apply then reports NothingToApply, which still
// counts as ok, and leaves the image unmarked.
TEST(ConfigEditFrame, OkWithoutAnyChangeWritesNothing) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    EXPECT_FALSE(model.AnythingPending());
    const EditOutcome outcome = model.Apply(image);
    EXPECT_EQ(outcome.result, EditResult::NothingToApply);
    EXPECT_TRUE(outcome.ok());
    EXPECT_FALSE(image.Modified());
}

TEST(ConfigEditFrame, AnyChangeWritesEveryFieldAndMarksTheImageEvenWithTheSameValues) {
    VigilMemClass image = EditingTestImage();
    const VigilMemClass before = image;
    ConfigEditModel model(image);
    // Reselecting the shown speed is enough to count as an edit. Apply writes every field back, so
    // the bytes equal the original while the image is still marked as modified.
    model.SelectSpeed(SL::Panel, model.SpeedSelection(SL::Panel));  // the same speed again
    ASSERT_TRUE(model.GlobalApplyEnabled());
    ASSERT_EQ(model.Apply(image).result, EditResult::Ok);
    EXPECT_TRUE(image.Modified());
    EXPECT_EQ(ImageDiff(before, image), "");
    EXPECT_FALSE(model.AnythingPending());
}

TEST(ConfigEditFrame, ApplyToWritesPageOneAndTheWorkingCopyButNoPendingPageEdit) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    // Supervision row 0 is 1200 bauds, as checked below.
    model.SelectSpeed(SL::Supervision, 0);
    model.ShowPage(3);
    // SelectModule takes a 0-based module index. SelectConfModule differs: its entry 0 means all
    // modules and entry n means index n - 1.
    model.SelectModule(3);
    model.SelectChannel(0);
    model.DeleteChannelMirrors();  // reaches the working copy at once
    model.ShowPage(4);
    model.SelectLibraryRow(1);
    model.EditLibraryText("Pending");  // waits for its page Apply
    VigilMemClass target = EditingTestImage();
    // applyTo copies the applied fields and the working copy into another image but leaves the
    // page 4 edit pending: the library text stays Boiler and the page Apply stays enabled.
    model.applyTo(target);
    EXPECT_EQ(target.VitesseModbusE(), 1200);
    EXPECT_EQ(target.MiroirModule(3, 0, 0), 0);
    EXPECT_EQ(target.TexteStandard(0), "Boiler");
    EXPECT_TRUE(target.Modified());
    EXPECT_TRUE(model.Page4ApplyEnabled());
}

TEST(ConfigEditFrame, TheImageKeepsItsFileNameAndLink) {
    VigilMemClass image = EditingTestImage();
    // The file name set on the image survives Apply.
    image.setFilename("/somewhere/site.cfg");
    ConfigEditModel model(image);
    model.SetPrinterManagement(false);
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.Filename(), "/somewhere/site.cfg");
    EXPECT_FALSE(image.ImpGestion());
    EXPECT_EQ(image.VitesseImp(), 4800) << "the printer speed shares the printer word";
}

// Each list holds only some speeds: 38400 on the panel, 19200 on the printer and 50 on supervision
// have no row and give -1.
TEST(ConfigEditFrame, EachSpeedListSelectsTheImageSpeedOrNothing) {
    struct Case {
        const char* name;
        SL list;
        int32_t bauds;
        int row;  // expected selection
    };
    const Case cases[] = {
        {"panel 19200", SL::Panel, 19200, 4},        {"panel 1200", SL::Panel, 1200, 0},
        {"panel 38400", SL::Panel, 38400, -1},       {"printer 9600", SL::Printer, 9600, 3},
        {"printer 19200", SL::Printer, 19200, -1},   {"supervision 2400", SL::Supervision, 2400, 1},
        {"supervision 50", SL::Supervision, 50, -1},
    };
    for (const Case& c : cases) {
        VigilMemClass image;
        if (c.list == SL::Panel)
            image.setVitesseModbusM(c.bauds);
        else if (c.list == SL::Printer)
            image.setVitesseImp(c.bauds);
        else
            image.setVitesseModbusE(c.bauds);
        ConfigEditModel model(image);
        EXPECT_EQ(model.SpeedSelection(c.list), c.row) << c.name;

        // Apply after another change: a speed without a selection stays as it was.
        model.SetPrinter80Columns(true);
        ASSERT_TRUE(model.Apply(image).ok()) << c.name;
        const int32_t after = c.list == SL::Panel     ? image.VitesseModbusM()
                              : c.list == SL::Printer ? image.VitesseImp()
                                                      : image.VitesseModbusE();
        EXPECT_EQ(after, c.bauds) << c.name;
    }
}

TEST(ConfigEditFrame, ASelectedSpeedIsWritten) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    // Panel row 1 is 2400, printer row 0 is 1200 and supervision row 2 is 4800 bauds.
    model.SelectSpeed(SL::Panel, 1);
    model.SelectSpeed(SL::Printer, 0);
    model.SelectSpeed(SL::Supervision, 2);
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.VitesseModbusM(), 2400);
    EXPECT_EQ(image.VitesseImp(), 1200);
    EXPECT_EQ(image.VitesseModbusE(), 4800);
    // Choosing a printer speed leaves printer management on.
    EXPECT_TRUE(image.ImpGestion());
}

// A stored speed position outside the table is shown as no selection, without an error report.
TEST(ConfigEditFrame, AFaultySpeedPositionIsNoSelection) {
    // A default image's bytes, with the supervision speed index set to 40 (beyond the table), are
    // written to a file so that the value passes through ReadFromFile.
    std::vector<uint8_t> bytes = VigilMemClass().FileBytes();
    bytes[L::SpeedIndexE] = 40;
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // QIODevice::write takes a char pointer, hence the cast.
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    VigilMemClass faulty;
    ASSERT_EQ(faulty.ReadFromFile(file.fileName()), 0);
    ConfigEditModel model(faulty);
    EXPECT_EQ(model.SpeedSelection(SL::Supervision), -1);
}

// A management byte of 0xFF shows as checked and 0x00 as unchecked. A width word of 0 shows 80
// columns checked and -1 unchecked. Any other value is Undecided.
TEST(ConfigEditFrame, UnitFlagsOutsideTheirTwoValuesAreUndecidedAndKept) {
    struct Case {
        const char* name;
        uint8_t gestionByte;  // high byte of the printer word
        int16_t widthWord;
        Check gestion;
        Check eighty;
    };
    const Case cases[] = {
        {"canonical on", 0xFF, 0, Check::Checked, Check::Checked},
        {"canonical off", 0x00, -1, Check::Unchecked, Check::Unchecked},
        {"odd values", 0x01, 5, Check::Undecided, Check::Undecided},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = EditingTestImage().FileBytes();
        bytes[L::PrinterWord + 1] = c.gestionByte;
        // The width word is stored low byte first: -1 gives FF FF, and 5 gives 05 00.
        bytes[L::PrinterWidth] = static_cast<uint8_t>(c.widthWord & 0xFF);
        bytes[L::PrinterWidth + 1] = static_cast<uint8_t>((c.widthWord >> 8) & 0xFF);
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        file.close();
        VigilMemClass image;
        ASSERT_EQ(image.ReadFromFile(file.fileName()), 0);

        ConfigEditModel model(image);
        EXPECT_EQ(model.PrinterManagement(), c.gestion) << c.name;
        EXPECT_EQ(model.Printer80Columns(), c.eighty) << c.name;
        // A printer speed change triggers a full Apply, which must leave undecided flags exactly
        // as they were read.
        model.SelectSpeed(SL::Printer, 3);
        ASSERT_TRUE(model.Apply(image).ok()) << c.name;
        EXPECT_EQ(image.FileBytes()[L::PrinterWord + 1], c.gestionByte) << c.name;
        EXPECT_EQ(image.FileBytes()[L::PrinterWidth], c.widthWord & 0xFF) << c.name;

        // Once set explicitly, both flags are written with their canonical values.
        model.SetPrinter80Columns(false);
        model.SetPrinterManagement(true);
        ASSERT_TRUE(model.Apply(image).ok()) << c.name;
        EXPECT_FALSE(image.Imp80Cols()) << c.name;
        EXPECT_EQ(image.FileBytes()[L::PrinterWord + 1], 0xFF) << c.name;
    }
}

TEST(ConfigEditFrame, TheScribeBoxesFollowThePrinterWidth) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    EXPECT_TRUE(model.EightyColumns());
    // EightyColumns follows the pending checkbox before any Apply. The change enables the global
    // Apply but not the page 5 Apply.
    model.SetPrinter80Columns(false);
    EXPECT_FALSE(model.EightyColumns());
    EXPECT_TRUE(model.GlobalApplyEnabled());
    EXPECT_FALSE(model.Page5ApplyEnabled());
}

// ---- printer codes ----

TEST(ConfigEditFrame, CodeBoxesShowTheCodesAndGiveThemBack) {
    // Each box holds up to two hex digits of one byte. The code ends at the first empty or 00 box,
    // later boxes are ignored, and a single digit comes back padded to two.
    struct Case {
        const char* name;
        std::vector<QString> changeBoxes;  // boxes 0.. typed, the others emptied
        QByteArray stored;                 // the change code afterwards
        std::vector<QString> shownAfter;   // boxes 0.. after Apply
    };
    const Case cases[] = {
        {"two bytes", {"1B", "41"}, "\x1B\x41", {"1B", "41", ""}},
        {"an empty box ends the code", {"1B", "", "41"}, "\x1B", {"1B", "", ""}},
        {"a zero byte ends the code", {"1B", "00", "41"}, "\x1B", {"1B", "", ""}},
        {"one digit", {"7"}, "\x07", {"07", ""}},
        {"nothing", {}, "", {""}},
    };
    for (const Case& c : cases) {
        VigilMemClass image = EditingTestImage();
        ConfigEditModel model(image);
        // The test image's change code has two bytes, so the third box starts empty.
        EXPECT_EQ(model.CodeBox(Row::Change, 0), "1B");
        EXPECT_EQ(model.CodeBox(Row::Change, 1), "45");
        EXPECT_EQ(model.CodeBox(Row::Change, 2), "");
        // Every box is set, so the boxes past the case's list are emptied.
        for (int b = 0; b < PrinterCodeBoxes::Count; ++b)
            model.SetCodeBox(Row::Change, b,
                             b < static_cast<int>(c.changeBoxes.size()) ? c.changeBoxes[b] : "");
        ASSERT_TRUE(model.Apply(image).ok()) << c.name;
        EXPECT_EQ(image.ImpCodeChgt(), c.stored) << c.name;
        // The return code row was not edited and keeps its stored bytes.
        EXPECT_EQ(image.ImpCodeRetN(), "\x1B\x46") << c.name;
        const auto& bytes = image.FileBytes();
        // Bytes after the code, up to PrinterCodeSize, are stored as zero.
        for (int i = c.stored.size(); i < L::PrinterCodeSize; ++i)
            EXPECT_EQ(bytes[L::CodeChgt + i], 0) << c.name << ": byte " << i << " is stored as zero";
        for (size_t b = 0; b < c.shownAfter.size(); ++b)
            EXPECT_EQ(model.CodeBox(Row::Change, static_cast<int>(b)), c.shownAfter[b])
                << c.name << " box " << b;
    }
}

// A box that is not one or two hex digits, such as G1, "1 " or 123, stops the whole Apply.
TEST(ConfigEditFrame, TheFirstBadCodeBoxIsNamedAndTheImageStaysExactlyAsItWas) {
    struct Case {
        const char* name;
        Row row;
        int box;
        const char* text;
        EditResult result;
        EditFocus focus;
    };
    const Case cases[] = {
        {"change code", Row::Change, 2, "G1", EditResult::BadChangeCode, EditFocus::ChangeCodeBox},
        {"return code", Row::Return, 18, "1 ", EditResult::BadReturnCode, EditFocus::ReturnCodeBox},
        {"three digits", Row::Change, 0, "123", EditResult::BadChangeCode, EditFocus::ChangeCodeBox},
    };
    for (const Case& c : cases) {
        VigilMemClass image = EditingTestImage();
        const auto before = bytesOf(image);
        ConfigEditModel model(image);
        // Edits on every page wait behind the bad box.
        model.SelectSpeed(SL::Panel, 0);
        model.SelectConfModule(1);
        model.SelectConfType(4);
        model.ShowPage(4);
        model.SelectLibraryRow(1);
        model.EditLibraryText("Changed");
        model.ShowPage(5);
        model.SelectModule(3);
        model.SelectChannel(0);
        model.EditScribeText("Changed too");
        model.SetCodeBox(c.row, c.box, c.text);

        const EditOutcome outcome = model.Apply(image);
        EXPECT_EQ(outcome.result, c.result) << c.name;
        // Printer codes are on page 1; the outcome names the row through focus and gives the box
        // index.
        EXPECT_EQ(outcome.page, 1) << c.name;
        EXPECT_EQ(outcome.focus, c.focus) << c.name;
        EXPECT_EQ(outcome.box, c.box) << c.name;
        // Each row has its own message text.
        EXPECT_EQ(MessageTextOf(outcome.result), c.row == Row::Change ? "2902" : "2491") << c.name;
        EXPECT_EQ(bytesOf(image), before) << c.name;
        EXPECT_FALSE(image.Modified()) << c.name;
        EXPECT_TRUE(model.Page2ApplyEnabled() && model.Page4ApplyEnabled() && model.Page5ApplyEnabled())
            << c.name;
        // Module index 0 still has type 1 in the working copy, because the page 2 type was never
        // page-applied.
        EXPECT_EQ(model.Working().ModuleType(0), 1) << c.name << ": the working copy is untouched too";

        // Clearing the bad box ends that row's code there. The retry then applies every queued
        // edit, including the page 2 type.
        model.SetCodeBox(c.row, c.box, "");
        ASSERT_EQ(model.Apply(image).result, EditResult::Ok) << c.name;
        EXPECT_EQ(image.ModuleType(0), 4) << c.name;
        EXPECT_EQ(image.TexteStandard(0), "Changed") << c.name;
        // The scribe text edited for module index 3, channel 0 is text 7 of the test image.
        EXPECT_EQ(image.ScribTexte(7), "Changed too") << c.name;
    }
}

// ---- every pending page reaches the image through the global Apply ----

TEST(ConfigEditFrame, TheGlobalApplyTakesOverEveryPendingPage) {
    struct Case {
        const char* name;
        std::function<void(ConfigEditModel&)> edit;
        std::function<bool(const VigilMemClass&)> reached;
    };
    const Case cases[] = {
        {"page 2",
         [](ConfigEditModel& m) {
             // Entry 7 is module index 6.
             m.SelectConfModule(7);
             m.SelectConfType(5);
         },
         [](const VigilMemClass& im) { return im.ModuleType(6) == 5; }},
        {"page 4",
         [](ConfigEditModel& m) {
             m.ShowPage(4);
             // Library row 25 is TexteStandard(24), because rows count from 1.
             m.SelectLibraryRow(25);
             m.EditLibraryText("Last");
         },
         [](const VigilMemClass& im) { return im.TexteStandard(24) == "Last"; }},
        {"page 5",
         [](ConfigEditModel& m) {
             m.ShowPage(5);
             m.SelectModule(3);
             m.SelectChannel(0);
             m.SetScribeWatchdog(true);
         },
         [](const VigilMemClass& im) { return im.ScribCdg(3, 0); }},
    };
    for (const Case& c : cases) {
        VigilMemClass image = EditingTestImage();
        ConfigEditModel model(image);
        c.edit(model);
        // A page edit enables only its page Apply, yet the global Apply still takes it.
        EXPECT_FALSE(model.GlobalApplyEnabled()) << c.name << ": a page edit enables only its page Apply";
        ASSERT_EQ(model.Apply(image).result, EditResult::Ok) << c.name;
        EXPECT_TRUE(c.reached(image)) << c.name;
        EXPECT_FALSE(model.AnythingPending()) << c.name;
    }
}

// ---- page 2 ----

TEST(ConfigEditModules, ChannelNamesFollowTheType) {
    // Names by type: KT410 adds V, KT610 has bare numbers, and 6I6O and IO mark the first half E
    // and the second half S. 12I uses E throughout and 12O uses S, while no module has no names.
    struct Case {
        int16_t type;
        QStringList first;  // the first names
        QString last;
        int count;
    };
    const Case cases[] = {
        {1, {"1V", "2V"}, "24V", 24},
        {2, {"1", "2"}, "12", 12},
        {3, {"1E", "6E", "7S"}, "12S", 12},
        {4, {"1E"}, "12E", 12},
        {5, {"1S"}, "12S", 12},
        {8, {"1E", "12E", "13S"}, "24S", 24},
        {0, {}, "", 0},
    };
    for (const Case& c : cases) {
        VigilMemClass image;
        // Module index 9 is entry 10 below.
        image.setModuleType(9, c.type);
        ConfigEditModel model(image);
        model.SelectConfModule(10);
        EXPECT_EQ(model.ConfType(), c.type);
        ASSERT_EQ(model.ConfChannels().size(), c.count) << c.type;
        if (c.count == 0)
            continue;
        if (c.type == 3 || c.type == 8) {
            EXPECT_EQ(model.ConfChannels()[0], c.first[0]);
            // For the split types the halves meet at count/2: with 12 channels, item 5 is 6E and
            // item 6 is 7S.
            EXPECT_EQ(model.ConfChannels()[c.count / 2 - 1], c.first[1]);
            EXPECT_EQ(model.ConfChannels()[c.count / 2], c.first[2]);
        } else {
            for (int i = 0; i < c.first.size(); ++i) EXPECT_EQ(model.ConfChannels()[i], c.first[i]) << c.type;
        }
        EXPECT_EQ(model.ConfChannels().last(), c.last) << c.type;
        // The table names its rows the same way.
        const auto table = model.ChannelTable();
        ASSERT_EQ(table.size(), c.count) << c.type;
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(table[i].channel, model.ConfChannels()[i]) << c.type;
    }
}

// KT410 offers two kinds, while KT610 and no module offer none, and 6I6O and 24O offer three. Only
// the types with three kinds enable the contact options.
TEST(ConfigEditModules, KindsAndContactOptionsFollowTheType) {
    struct Case {
        int16_t type;
        QList<int> kinds;
        bool contact;
    };
    const Case cases[] = {
        {1, {43, 44}, false},    {2, {}, false}, {3, {43, 44, 45}, true},
        {7, {43, 44, 45}, true}, {0, {}, false},
    };
    for (const Case& c : cases) {
        VigilMemClass image;
        image.setModuleType(0, c.type);
        ConfigEditModel model(image);
        model.SelectConfModule(1);
        EXPECT_EQ(model.ConfKinds(), c.kinds) << c.type;
        EXPECT_EQ(model.ContactOptionsEnabled(), c.contact) << c.type;
    }
}

TEST(ConfigEditModules, TheTableShowsTheWorkingChannels) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    struct Case {
        int entry;
        int rows;
        int kindText0;     // row 0
        int contactText0;  // row 0
        QString channel0;
    };
    const Case cases[] = {
        {4, 24, 44, 42, "1E"},  // IO, channel 1 a fault, NF
        {1, 24, 43, 0, "1V"},   // KT410: no contact column
        {5, 24, 0, 0, ""},      // type 9: empty cells
        {6, 24, 0, 0, ""},      // type 12: as type 9
        {10, 0, 0, 0, ""},      // no module
    };
    for (const Case& c : cases) {
        model.SelectConfModule(c.entry);
        const auto table = model.ChannelTable();
        ASSERT_EQ(table.size(), c.rows) << c.entry;
        // TableModule is the module index behind the entry, that is entry - 1, and -1 for all
        // modules.
        EXPECT_EQ(model.TableModule(), c.entry - 1);
        if (c.rows == 0)
            continue;
        EXPECT_EQ(table[0].kindText, c.kindText0) << c.entry;
        EXPECT_EQ(table[0].contactText, c.contactText0) << c.entry;
        EXPECT_EQ(table[0].channel, c.channel0) << c.entry;
    }
    model.SelectConfModule(0);
    EXPECT_TRUE(model.ChannelTable().isEmpty()) << "all modules";
    EXPECT_EQ(model.TableModule(), -1);
}

// Modules 5 and 6 of the test image have types 9 and 12, which the type list lacks. Nothing is
// selected, no channels are listed, and a full Apply writes those types back unchanged.
TEST(ConfigEditModules, TypesOutsideTheListAreNotSelectedAndWrittenBackUnchanged) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    for (const int entry : {5, 6}) {
        model.SelectConfModule(entry);
        EXPECT_EQ(model.ConfType(), -1) << entry;
        EXPECT_TRUE(model.ConfChannels().isEmpty()) << entry;
    }
    model.SelectSpeed(SL::Panel, 0);
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.ModuleType(4), 9);
    EXPECT_EQ(image.ModuleType(5), 12);
}

TEST(ConfigEditModules, ChoosingAChannelShowsItsKindAndContact) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.SelectConfModule(4);  // IO
    // Channels count from 0; the kind and contact shown come from the working copy.
    model.SelectConfChannel(0);
    EXPECT_EQ(model.ConfKind(), 1);
    EXPECT_EQ(model.ConfContact(), 1);
    model.SelectConfChannel(1);
    EXPECT_EQ(model.ConfKind(), 0);
    EXPECT_EQ(model.ConfContact(), 0);
    // Choosing a channel counts as an edit, unlike clicking a table row.
    EXPECT_TRUE(model.Page2ApplyEnabled());
}

TEST(ConfigEditModules, PageApplyWritesTheTypeAndTheChannelByte) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.SelectConfModule(3);  // 6I6O
    model.SelectConfChannel(1);
    model.SelectConfKind(2);
    model.SelectConfContact(1);
    ASSERT_EQ(model.ApplyPage2().result, EditResult::Ok);
    // The channel byte is the contact plus four times the kind: 1 + 4 * 2 = 9.
    EXPECT_EQ(model.Working().VoieConfig(2, 1), 1 + 4 * 2);
    EXPECT_FALSE(model.Page2ApplyEnabled());
    EXPECT_TRUE(model.GlobalApplyEnabled());
    EXPECT_EQ(image.VoieConfig(2, 1), 0) << "nothing reaches the image before the global Apply";
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.VoieConfig(2, 1), 9);
}

TEST(ConfigEditModules, ATypeForAllModulesChangesNoChannelByte) {
    VigilMemClass image = EditingTestImage();
    const VigilMemClass before = image;
    ConfigEditModel model(image);
    // Entry 0 means all modules, which have no single type to show.
    model.SelectConfModule(0);
    EXPECT_EQ(model.ConfType(), -1);
    model.SelectConfType(4);
    ASSERT_EQ(model.ApplyPage2().result, EditResult::Ok);
    ASSERT_TRUE(model.Apply(image).ok());
    // The type reaches all modules, while every channel byte stays as before.
    for (int m = 0; m < L::ModuleCount; ++m) EXPECT_EQ(image.ModuleType(m), 4) << m;
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c) ASSERT_EQ(image.VoieConfig(m, c), before.VoieConfig(m, c));
    // Entries read as the 1-based module number followed by the type name.
    EXPECT_EQ(model.ModuleEntries()[0], "01 : 12I");
}

TEST(ConfigEditModules, AnIncompleteSelectionChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(ConfigEditModel&)> select;
    };
    const Case cases[] = {
        {"no module", [](ConfigEditModel&) {}},
        {"all modules, no type", [](ConfigEditModel& m) { m.SelectConfModule(0); }},
        {"a module of type 9", [](ConfigEditModel& m) { m.SelectConfModule(5); }},
        {"a channel without its kind",
         [](ConfigEditModel& m) {
             m.SelectConfModule(4);
             m.SelectConfChannel(0);
             m.SelectConfKind(-1);
         }},
        {"a channel without its contact sense",
         [](ConfigEditModel& m) {
             m.SelectConfModule(4);
             m.SelectConfType(3);
             m.SelectConfChannel(2);
             m.SelectConfContact(-1);
         }},
    };
    for (const Case& c : cases) {
        VigilMemClass image = EditingTestImage();
        ConfigEditModel model(image);
        c.select(model);
        // The copy is taken before the page Apply, so any change the Apply made would show in
        // ImageDiff.
        const VigilMemClass working = model.Working();
        const EditOutcome outcome = model.ApplyPage2();
        EXPECT_EQ(outcome.result, EditResult::IncompleteSelection) << c.name;
        EXPECT_EQ(MessageTextOf(outcome.result), "2901");
        EXPECT_EQ(ImageDiff(working, model.Working()), "") << c.name;
    }
}

TEST(ConfigEditModules, ShowingAModuleOrATableRowIsNoEdit) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.SelectConfModule(4);
    EXPECT_FALSE(model.Page2ApplyEnabled());
    // Clicking a row shows that channel without counting as an edit.
    model.ClickChannelTable(0);
    EXPECT_EQ(model.ConfChannel(), 0);
    EXPECT_EQ(model.ConfKind(), 1);
    EXPECT_FALSE(model.Page2ApplyEnabled());
    // A row past the list is ignored, and the shown channel stays.
    model.ClickChannelTable(30);  // beyond the listed channels
    EXPECT_EQ(model.ConfChannel(), 0);

    // A type chosen for a module and not applied is dropped when another module is shown: the page
    // shows the working copy again, and OK does not fail on the other module's selection.
    model.SelectConfType(5);
    EXPECT_TRUE(model.Page2ApplyEnabled());
    model.SelectConfModule(0);
    EXPECT_FALSE(model.Page2ApplyEnabled());
    ASSERT_EQ(model.Apply(image).result, EditResult::NothingToApply);
    // Module index 3 keeps its type 8.
    EXPECT_EQ(image.ModuleType(3), 8);
}

TEST(ConfigEditModules, ATypeChangeRenamesTheSharedListsAndClearsTheTarget) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.ShowPage(3);
    // Page 3 shows module index 7, with channel index 20 and target module 6 chosen; entry 8 below
    // is that same module.
    model.SelectModule(7);  // 24I
    model.SelectChannel(20);
    model.SelectTargetModule(6);
    model.SelectConfModule(8);
    // Switching that module to a 12-channel type removes channel index 20, so the channel choice
    // and the target are cleared while the module stays selected.
    model.SelectConfType(4);  // 12I: channel 21 is gone
    ASSERT_TRUE(model.ApplyPage2().ok());
    EXPECT_EQ(model.SelectedModule(), 7);
    EXPECT_EQ(model.SelectedChannel(), -1);
    EXPECT_EQ(model.ChannelEntries().size(), 12);
    EXPECT_EQ(model.TargetModule(), -1);
    EXPECT_EQ(model.ModuleEntries()[7], "08 : 12I");
}

}  // namespace
