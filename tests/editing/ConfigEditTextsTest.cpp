// Pages 3 to 5 of the editor without its window: the shared lists, mirrors, library and scribe texts.
#include <gtest/gtest.h>

#include <functional>

#include "ConfigEditModel.h"
#include "EditingTestImage.h"
#include "ImageDiff.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;
using MirrorRow = ConfigEditModel::MirrorRow;

// ---- the shared lists ----

TEST(ConfigEditShared, ChannelsAreNamedForThePageHoldingTheList) {
    // Each case names a page and module to select, then the expected size of the channel list and
    // its first and last labels. Empty labels with a count of 24 mean the list still has 24 rows
    // but their end labels are blank.
    struct Case {
        int page;
        int module;
        int count;
        QString first;
        QString last;
    };
    // The same module gives a different list on each page. The KT610 has 13 rows on page 3, which
    // are its 12 channels plus a trailing "Reset", but only the 12 channels on page 5. The KT410
    // shows only "Reset" on page 3. The 6I6O shows 6 inputs on page 3 and all 12 channels on page
    // 5.
    const Case cases[] = {
        {3, 0, 1, "Reset", "Reset"},  {5, 0, 24, "01  V", "24  V"},  // KT410
        {3, 1, 13, "01  A", "Reset"}, {5, 1, 12, "01  A", "12  A"},  // KT610, kinds shown as states
        {3, 2, 6, "01  E", "06  E"},  {5, 2, 12, "01  E", "12  S"},  // 6I6O
        {3, 4, 24, "", ""},           {5, 5, 24, "", ""},            // type 9, unknown type
    };
    // A fresh model for each case means no module or channel selection carries over from the
    // previous case.
    for (const Case& c : cases) {
        ConfigEditModel model(EditingTestImage());
        model.ShowPage(c.page);
        model.SelectModule(c.module);
        const QStringList names = model.ChannelEntries();
        // This is an ASSERT because first() and last() need a non-empty list. A failure here ends
        // the whole test, not just this case.
        ASSERT_EQ(names.size(), c.count) << c.page << "/" << c.module;
        EXPECT_EQ(names.first(), c.first) << c.page << "/" << c.module;
        EXPECT_EQ(names.last(), c.last) << c.page << "/" << c.module;
    }
    ConfigEditModel model(EditingTestImage());
    EXPECT_EQ(model.ModuleEntries().size(), 64);
    EXPECT_EQ(model.ModuleEntries()[1], "02 : KT610");
    EXPECT_EQ(model.ModuleEntries()[5], "06 : ?????");
    EXPECT_EQ(model.ModuleEntries()[63], "64 : -----");
}

TEST(ConfigEditShared, MovingTheListsKeepsTheChannelWhenTheNewPageListsIt) {
    struct Case {
        const char* name;
        int fromPage;
        int module;
        int channel;
        int toPage;
        // A value of -1 means no channel is selected after the move.
        int kept;  // the selection afterwards
    };
    // A channel survives only if its index exists in the new page's list. KT610 index 5 exists on
    // both pages. Its reset row, index 12, exists only in page 3's 13-row list. 6I6O index 8 is
    // beyond page 3's 6 rows, while index 3 fits.
    const Case cases[] = {
        {"KT610 channel 6 to page 3", 5, 1, 5, 3, 5},
        {"KT610 reset channel to page 5", 3, 1, 12, 5, -1},
        {"6I6O output to page 3", 5, 2, 8, 3, -1},
        {"6I6O input to page 3", 5, 2, 3, 3, 3},
    };
    for (const Case& c : cases) {
        ConfigEditModel model(EditingTestImage());
        model.ShowPage(c.fromPage);
        model.SelectModule(c.module);
        model.SelectChannel(c.channel);
        // This checks that the selection took before any page change.
        ASSERT_EQ(model.SelectedChannel(), c.channel) << c.name;
        model.ShowPage(4);  // the library page leaves the module and channel lists where they are
        EXPECT_EQ(model.SelectedChannel(), c.channel) << c.name;
        model.ShowPage(c.toPage);
        // The module selection is kept in every case. Only the channel depends on the new list.
        EXPECT_EQ(model.SelectedModule(), c.module) << c.name;
        EXPECT_EQ(model.SelectedChannel(), c.kept) << c.name;
    }
}

// ---- page 3: mirrors ----

class Mirrors : public ::testing::Test {
public:  // the cases' lambdas act through the fixture
    // Every mirror test starts on page 3, where the source and target lists are used.
    void SetUp() override { model.ShowPage(3); }
    void source(int module, int channel) {
        model.SelectModule(module);
        model.SelectChannel(channel);
    }
    // Passing -1 for the channel leaves the target channel unset. Tests use this for reset
    // sources, whose target channels are hidden, and for the missing-channel case.
    void target(int module, int channel) {
        model.SelectTargetModule(module);
        if (channel >= 0)
            model.SelectTargetChannel(channel);
    }

    // The image is declared before the model, so it is built first and the model can be made from
    // it. Tests then call Apply(image) and read the result back from it.
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model{image};
};

TEST_F(Mirrors, TheSourceChannelShowsItsKindAndMirrors) {
    source(3, 0);
    EXPECT_EQ(model.SourceKind(), 1);
    EXPECT_TRUE(model.TargetChannelsShown());
    EXPECT_TRUE(model.ImpulsePermanentEnabled());
    // A row is read as stored module, channel and type, with module and channel one-based. For
    // example, the later target(6, 0) appears as {7, 1, …}.
    EXPECT_EQ(model.MirrorRows(), (QList<MirrorRow>{{7, 1, 1}, {8, 2, 0}}));
    source(3, 1);
    EXPECT_TRUE(model.MirrorRows().isEmpty());
    // Clearing the source module sets the source kind to -1.
    model.SelectModule(-1);
    EXPECT_EQ(model.SourceKind(), -1);
}

TEST_F(Mirrors, AddFollowsTheKindsOfSourceAndTarget) {
    source(3, 0);  // a fault
    target(6, 0);  // a fault
    EXPECT_TRUE(model.AddEnabled());
    target(7, 0);  // an alarm
    EXPECT_FALSE(model.AddEnabled());
    // Selecting a target module on its own clears the target channel, so the target kind becomes
    // -1. Add is then disabled even though the module's channel list is filled.
    model.SelectTargetModule(6);
    EXPECT_EQ(model.TargetKind(), -1);
    EXPECT_EQ(model.TargetChannelEntries().size(), 12);
    EXPECT_EQ(model.TargetChannelEntries()[0], "01  E");
    EXPECT_FALSE(model.AddEnabled()) << "an empty target label against the source's kind";
}

TEST_F(Mirrors, AResetSourceTakesAnyOtherModuleAndStoresChannelOne) {
    source(0, 0);  // the KT410's "Reset"
    EXPECT_EQ(model.SourceKind(), 2);
    EXPECT_FALSE(model.TargetChannelsShown());
    EXPECT_FALSE(model.ImpulsePermanentEnabled());
    // A reset source forces mirror type 2 with no user choice, since the impulse/permanent choice
    // is disabled.
    EXPECT_EQ(model.MirrorOption(), 2);
    EXPECT_TRUE(model.AddEnabled());

    // Choosing the source's own module is refused as a mirror on itself, even with no target
    // channel set.
    target(0, -1);
    EXPECT_EQ(model.AddMirror().result, EditResult::MirrorOnItself);
    target(6, -1);
    ASSERT_EQ(model.AddMirror().result, EditResult::Ok);
    // Adding the same target twice still leaves one row. A duplicate target is not appended.
    ASSERT_EQ(model.AddMirror().result, EditResult::Ok) << "the same target again";
    EXPECT_EQ(model.MirrorRows(), (QList<MirrorRow>{{7, 1, 2}}));
    ASSERT_TRUE(model.Apply(image).ok());
    // After Apply, slot 0 holds module 7, channel 1 and type 2. Channel 1 is stored although no
    // target channel was chosen. Slot 1 reads 0, so only one entry exists.
    EXPECT_EQ(image.MiroirModule(0, 0, 0), 7);
    EXPECT_EQ(image.MiroirVoie(0, 0, 0), 1);
    EXPECT_EQ(image.MiroirType(0, 0, 0), 2);
    EXPECT_EQ(image.MiroirModule(0, 0, 1), 0);
}

TEST_F(Mirrors, TheSameTargetWithAnotherTypeChangesItsLetter) {
    source(3, 0);
    target(6, 0);
    model.SelectMirrorOption(0);
    ASSERT_EQ(model.AddMirror().result, EditResult::Ok);
    // The existing row for target module 7, channel 1 is retyped in place from 1 to 0 instead of
    // being added again.
    EXPECT_EQ(model.MirrorRows(), (QList<MirrorRow>{{7, 1, 0}, {8, 2, 0}}));
    target(6, 1);
    model.SelectMirrorOption(1);
    ASSERT_EQ(model.AddMirror().result, EditResult::Ok);
    // A new target is appended after the existing rows, so it lands in stored slot 2.
    EXPECT_EQ(model.MirrorRows(), (QList<MirrorRow>{{7, 1, 0}, {8, 2, 0}, {7, 2, 1}}));
    EXPECT_TRUE(model.GlobalApplyEnabled());
    EXPECT_EQ(model.Working().MiroirModule(3, 0, 2), 7) << "page 3 edits reach the working copy at once";
}

// Here the source and target are the same module and channel.
TEST_F(Mirrors, AChannelCannotBeItsOwnMirror) {
    source(3, 0);
    target(3, 0);
    model.SelectMirrorOption(1);
    const EditOutcome outcome = model.AddMirror();
    EXPECT_EQ(outcome.result, EditResult::MirrorOnItself);
    EXPECT_EQ(MessageTextOf(outcome.result), "2904");
    EXPECT_FALSE(IsWarning(outcome.result));
    // The refused add leaves the fixture's two existing rows untouched.
    EXPECT_EQ(model.MirrorRows().size(), 2);
}

TEST_F(Mirrors, AMissingSelectionOnlyBeeps) {
    struct Case {
        const char* name;
        std::function<void(Mirrors&)> select;
    };
    const Case cases[] = {
        {"no source",
         [](Mirrors& t) {
             t.target(6, 0);
             t.model.SelectMirrorOption(0);
         }},
        {"no target module",
         [](Mirrors& t) {
             t.source(3, 0);
             t.model.SelectMirrorOption(0);
         }},
        {"no target channel",
         [](Mirrors& t) {
             t.source(3, 0);
             t.target(6, -1);
             t.model.SelectMirrorOption(0);
         }},
        {"no type",
         [](Mirrors& t) {
             t.source(3, 0);
             t.target(6, 0);
         }},
    };
    // One fixture instance serves every case. All three selections are cleared first so one case's
    // choices cannot fill in another's gap.
    for (const Case& c : cases) {
        model.SelectModule(-1);
        model.SelectTargetModule(-1);
        model.SelectMirrorOption(-1);
        c.select(*this);
        // A copy is taken before the add so ImageDiff can prove the working copy did not change.
        // An empty diff means no difference.
        const VigilMemClass before = model.Working();
        EXPECT_EQ(model.AddMirror().result, EditResult::MissingMirrorSelection) << c.name;
        // This result has an empty message text. It only beeps and shows no numbered message.
        EXPECT_EQ(MessageTextOf(EditResult::MissingMirrorSelection), "");
        EXPECT_EQ(ImageDiff(before, model.Working()), "") << c.name;
    }
    // None of the refused adds counts as an edit, so global Apply stays disabled.
    EXPECT_FALSE(model.GlobalApplyEnabled());
}

TEST_F(Mirrors, TwentyMirrorsAtMostAndAFullListStillTakesANewType) {
    source(7, 1);  // 24I, an alarm
    model.SelectMirrorOption(0);
    // This adds channels 2 to 21 of module 7, which is 20 mirrors stored as rows {8, 3, 0} through
    // {8, 22, 0}. Add turns off right after the 20th, when c is 21.
    for (int c = 2; c < 22; ++c) {
        target(7, c);
        ASSERT_EQ(model.AddMirror().result, EditResult::Ok) << c;
        EXPECT_EQ(model.AddEnabled(), c < 21) << "the 20th disables Add";
    }
    // Choosing a new target label enables Add again. The add itself is still refused because the
    // list is full.
    target(7, 22);
    EXPECT_TRUE(model.AddEnabled()) << "a label change enables Add again";
    const EditOutcome full = model.AddMirror();
    EXPECT_EQ(full.result, EditResult::TooManyMirrors);
    EXPECT_EQ(MessageTextOf(full.result), "2903");
    EXPECT_TRUE(IsWarning(full.result));
    EXPECT_EQ(model.MirrorRows().size(), 20);

    // Channel 5 was the fourth one added (c = 2, 3, 4, 5), so it sits at row 3 as {8, 6, 0}.
    // Retyping it to 1 changes that row in place, so a full list still accepts it.
    target(7, 5);
    model.SelectMirrorOption(1);
    ASSERT_EQ(model.AddMirror().result, EditResult::Ok) << "retyping a mirror of a full list";
    EXPECT_EQ(model.MirrorRows().size(), 20);
    EXPECT_EQ(model.MirrorRows()[3], (MirrorRow{8, 6, 1}));
}

TEST_F(Mirrors, DeletingMirrors) {
    source(3, 0);
    // Deleting needs a selected mirror row, and none is selected yet.
    EXPECT_FALSE(model.CanDeleteMirror());
    model.SelectMirror(0);
    ASSERT_TRUE(model.CanDeleteMirror());
    model.DeleteMirror();
    EXPECT_EQ(model.MirrorRows(), (QList<MirrorRow>{{8, 2, 0}}));
    EXPECT_EQ(model.Working().MiroirModule(3, 0, 0), 8) << "the entries stay packed from entry 0";
    EXPECT_EQ(model.Working().MiroirModule(3, 0, 1), 0);
    EXPECT_TRUE(model.AddEnabled());
    EXPECT_TRUE(model.GlobalApplyEnabled());

    // Deleting the channel's mirrors removes every remaining row of the source channel at once.
    ASSERT_TRUE(model.CanDeleteChannelMirrors());
    model.DeleteChannelMirrors();
    EXPECT_TRUE(model.MirrorRows().isEmpty());
    EXPECT_FALSE(model.CanDeleteChannelMirrors()) << "an empty list";
    model.SelectModule(-1);
    EXPECT_FALSE(model.CanDeleteChannelMirrors()) << "no source";
}

// Reset also clears mirrors the test never touched, such as the two rows already on module 3,
// channel 0. The loop after Apply checks every module, channel and slot.
TEST_F(Mirrors, ResetEmptiesEveryMirror) {
    source(0, 0);
    target(6, -1);
    ASSERT_TRUE(model.AddMirror().ok());
    model.ResetMirrors();
    EXPECT_TRUE(model.MirrorRows().isEmpty());
    ASSERT_TRUE(model.Apply(image).ok());
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c)
            for (int k = 0; k < L::MirrorCount; ++k) ASSERT_EQ(image.MiroirModule(m, c, k), 0);
}

// ---- page 4: library ----

TEST(ConfigEditLibrary, TypingWaitsForThePageApply) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.ShowPage(4);
    // Library row 3 shows stored text 2. Row numbers are one higher than the stored index, so row
    // 1 shows "Boiler" at index 0.
    model.SelectLibraryRow(3);
    EXPECT_EQ(model.LibraryEditText(), "Tank");
    EXPECT_FALSE(model.Page4ApplyEnabled()) << "choosing a row is no edit";
    // Typing changes only the page's list. The working copy keeps "Tank" until ApplyPage4, and
    // only that page apply enables the global Apply.
    model.EditLibraryText("Cistern");
    EXPECT_EQ(model.LibraryRow(3), "Cistern");
    EXPECT_TRUE(model.Page4ApplyEnabled());
    EXPECT_FALSE(model.GlobalApplyEnabled());
    EXPECT_EQ(model.Working().TexteStandard(2), "Tank");
    model.ApplyPage4();
    EXPECT_EQ(model.Working().TexteStandard(2), "Cistern");
    EXPECT_FALSE(model.Page4ApplyEnabled());
    EXPECT_TRUE(model.GlobalApplyEnabled());
}

TEST(ConfigEditLibrary, RecallDiscardsTheTyping) {
    ConfigEditModel model(EditingTestImage());
    model.ShowPage(4);
    model.SelectLibraryRow(1);
    model.EditLibraryText("Typed");
    // Recall puts back the stored text and empties the edit box, but keeps the selected row.
    model.RecallLibrary();
    EXPECT_EQ(model.LibraryRow(1), "Boiler");
    EXPECT_EQ(model.LibraryEditText(), "");
    EXPECT_EQ(model.SelectedLibraryRow(), 1);
    EXPECT_FALSE(model.Page4ApplyEnabled());
}

TEST(ConfigEditLibrary, ResetThenApplyEmptiesAllTexts) {
    VigilMemClass image = EditingTestImage();
    ConfigEditModel model(image);
    model.ShowPage(4);
    model.SelectLibraryRow(2);
    // Reset keeps the selected row and only marks the page as edited.
    model.ResetLibrary();
    EXPECT_EQ(model.SelectedLibraryRow(), 2);
    EXPECT_TRUE(model.Page4ApplyEnabled());
    EXPECT_EQ(model.Working().TexteStandard(0), "Boiler") << "nothing reaches the working copy before Apply";
    model.ApplyPage4();
    ASSERT_TRUE(model.Apply(image).ok());
    // All 25 stored library texts are empty after the page apply and the global Apply.
    for (int n = 0; n < 25; ++n) EXPECT_EQ(image.TexteStandard(n), "") << n;
}

TEST(ConfigEditLibrary, AStoredTextLongerThanTheBoxIsKept) {
    VigilMemClass image = EditingTestImage();
    image.setTexteStandard(4, "Elevenchars");
    ConfigEditModel model(image);
    model.ShowPage(4);
    // Row 5 maps to stored index 4. The eleven-character text loads into the edit box unchanged.
    model.SelectLibraryRow(5);
    EXPECT_EQ(model.LibraryEditText(), "Elevenchars");
    model.SelectLibraryRow(1);
    model.EditLibraryText("Other");
    // Applying an edit to a different row must not shorten or drop row 5's text.
    model.ApplyPage4();
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.TexteStandard(4), "Elevenchars");
}

// ---- page 5: scribe texts ----

class Scribe : public ::testing::Test {
public:  // the cases' lambdas act through the fixture
    // Every scribe test starts on page 5.
    void SetUp() override { model.ShowPage(5); }
    void channel(int module, int c) {
        model.SelectModule(module);
        model.SelectChannel(c);
    }
    // Gives the channel a library text (and so a special text number) and returns the number.
    int allocate(int module, int c) {
        channel(module, c);
        // Library row 1 is enough to make the record complete, so the apply succeeds and hands out
        // a special text number.
        model.SelectLibraryRow(1);
        EXPECT_EQ(model.ApplyPage5().result, EditResult::Ok);
        return model.Working().ScribSpeText(module, c);
    }

    VigilMemClass image = EditingTestImage();
    ConfigEditModel model{image};
};

TEST_F(Scribe, AChannelShowsItsRecordAndTheLibraryBoxFollows) {
    channel(3, 0);
    // The selected library row follows the record's stored library number. A channel with no
    // record has no row selected, an empty text and print off.
    EXPECT_EQ(model.SelectedLibraryRow(), 2);
    EXPECT_EQ(model.LibraryEditText(), "Pump");
    EXPECT_EQ(model.ScribeText(), "Low pressure");
    EXPECT_TRUE(model.ScribePrint());
    EXPECT_FALSE(model.ScribeWatchdog());
    EXPECT_FALSE(model.Page5ApplyEnabled()) << "showing a record is no edit";
    channel(3, 5);
    EXPECT_EQ(model.SelectedLibraryRow(), -1);
    EXPECT_EQ(model.ScribeText(), "");
    EXPECT_FALSE(model.ScribePrint());
}

TEST_F(Scribe, EditsEnableThePageApplyAndTypingChecksPrint) {
    struct Case {
        const char* name;
        std::function<void(ConfigEditModel&)> edit;
        bool print;
    };
    const Case cases[] = {
        {"typing", [](ConfigEditModel& m) { m.EditScribeText("Door"); }, true},
        {"print flag", [](ConfigEditModel& m) { m.SetScribePrint(false); }, false},
        {"watchdog flag", [](ConfigEditModel& m) { m.SetScribeWatchdog(true); }, false},
        {"a library row", [](ConfigEditModel& m) { m.SelectLibraryRow(3); }, false},
    };
    // Selecting the channel again at the start of each case drops the previous case's unapplied
    // edit, so the page apply starts disabled.
    for (const Case& c : cases) {
        channel(3, 1);  // watchdog only, no print
        ASSERT_FALSE(model.Page5ApplyEnabled());
        c.edit(model);
        EXPECT_TRUE(model.Page5ApplyEnabled()) << c.name;
        // Only typing a text turns print on. The other edits leave it off for channel (3, 1).
        EXPECT_EQ(model.ScribePrint(), c.print) << c.name;
    }
    // A library row chosen while page 4 is shown is not a page 5 edit.
    model.ShowPage(4);
    channel(3, 1);
    model.SelectLibraryRow(3);
    EXPECT_FALSE(model.Page5ApplyEnabled()) << "a library row chosen on page 4";
}

TEST_F(Scribe, ApplyNeedsAModuleAChannelAndALibraryText) {
    struct Case {
        const char* name;
        std::function<void(Scribe&)> select;
        EditFocus focus;
    };
    // The cases run in order on one fixture. Each leaves exactly one part missing: first the
    // module, then the channel after a fresh module selection, then the library text on a channel
    // without a record.
    const Case cases[] = {
        {"no module",
         [](Scribe& t) {
             t.model.SelectModule(-1);
             t.model.EditScribeText("x");
         },
         EditFocus::ModuleList},
        {"no channel",
         [](Scribe& t) {
             t.model.SelectModule(6);
             t.model.EditScribeText("x");
         },
         EditFocus::ChannelList},
        {"no library text",
         [](Scribe& t) {
             t.channel(6, 3);
             t.model.EditScribeText("x");
         },
         EditFocus::LibraryList},
    };
    // Each failure names page 5 and the list that should get focus. It leaves the working copy
    // unchanged and keeps the page apply enabled so the edit can be completed.
    for (const Case& c : cases) {
        c.select(*this);
        const VigilMemClass before = model.Working();
        const EditOutcome outcome = model.ApplyPage5();
        EXPECT_EQ(outcome.result, EditResult::IncompleteSelection) << c.name;
        EXPECT_EQ(outcome.page, 5) << c.name;
        EXPECT_EQ(outcome.focus, c.focus) << c.name;
        EXPECT_EQ(ImageDiff(before, model.Working()), "") << c.name;
        EXPECT_TRUE(model.Page5ApplyEnabled()) << c.name;
    }
}

// The channel keeps its existing special number 7. The surrounding spaces are trimmed before
// storing. The library number becomes 3 because row 3 was selected.
TEST_F(Scribe, ApplyStoresTheRecordAndTheTrimmedText) {
    channel(3, 0);
    model.EditScribeText("  Very low pressure  ");
    model.SetScribeWatchdog(true);
    model.SelectLibraryRow(3);
    ASSERT_EQ(model.ApplyPage5().result, EditResult::Ok);
    const VigilMemClass& w = model.Working();
    EXPECT_EQ(w.ScribStdText(3, 0), 3);
    EXPECT_EQ(w.ScribSpeText(3, 0), 7);
    EXPECT_EQ(w.ScribTexte(7), "Very low pressure");
    // Print stays on because typing a text sets it.
    EXPECT_TRUE(w.ScribPrint(3, 0));
    EXPECT_TRUE(w.ScribCdg(3, 0));
    EXPECT_FALSE(model.Page5ApplyEnabled());
    EXPECT_TRUE(model.GlobalApplyEnabled());
}

TEST_F(Scribe, ALibraryTextWithoutSpecialTextStillGetsANumber) {
    // Module 6, channel 2 had no record, so it gets the lowest free number, 1, with an empty text.
    // Once it refers to 1, the next allocation gets 2.
    const int k = allocate(6, 2);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(model.Working().ScribTexte(1), "");
    EXPECT_EQ(model.Working().ScribStdText(6, 2), 1);
    EXPECT_EQ(allocate(6, 3), 2) << "a number with an empty text is kept by the channel that refers to it";
}

TEST_F(Scribe, NumbersInUseOrHoldingATextAreNotGivenOut) {
    // 3 is referred to with an empty text, 7 and 300 are referred to, 9 holds a text nobody uses.
    std::vector<int> given;
    // Each allocation is on a different channel of module 6, so every number handed out stays
    // referred to. That is why 3, 7 and 9 are skipped.
    for (int c = 0; c < 8; ++c) given.push_back(allocate(6, c));
    EXPECT_EQ(given, (std::vector<int>{1, 2, 4, 5, 6, 8, 10, 11}));
}

TEST_F(Scribe, EmptyingASpecialTextKeepsItsNumber) {
    channel(3, 0);
    model.EditScribeText("");
    // Applying an empty text keeps the channel's number 7.
    ASSERT_EQ(model.ApplyPage5().result, EditResult::Ok);
    EXPECT_EQ(model.Working().ScribSpeText(3, 0), 7) << "the channel keeps its library-text label";
    EXPECT_EQ(model.Working().ScribTexte(7), "");
    EXPECT_NE(allocate(6, 0), 7) << "a number another channel refers to is not free";
}

TEST_F(Scribe, HighSpecialTextNumbersSurvive) {
    model.ShowPage(4);
    model.SelectLibraryRow(1);
    model.EditLibraryText("Chaudiere");
    ASSERT_TRUE(model.Apply(image).ok());
    // After the global Apply, module 7 keeps special number 300 and its text.
    EXPECT_EQ(image.ScribSpeText(7, 0), 300);
    EXPECT_EQ(image.ScribTexte(300), "High number");

    model.ShowPage(5);
    channel(7, 0);
    EXPECT_EQ(model.ScribeText(), "High number");
    model.EditScribeText("Higher number");
    // The global Apply also stores the pending page 5 edit. Number 300 is kept rather than
    // replaced by a lower one.
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.ScribSpeText(7, 0), 300);
    EXPECT_EQ(image.ScribTexte(300), "Higher number");
}

TEST_F(Scribe, WithoutAFreeNumberNothingIsStored) {
    VigilMemClass full = EditingTestImage();
    // This spreads numbers 1 to 255 over modules 10 and up. k = 1 goes to module 10, channel 1, k
    // = 24 to module 11, channel 0, and k = 255 to module 20, channel 15. Every number from 1 to
    // 255 is therefore referred to.
    for (int k = 1; k <= 255; ++k) full.setScribSpeText(10 + k / 24, k % 24, k);
    ConfigEditModel crowded(full);
    crowded.ShowPage(5);
    crowded.SelectModule(6);
    crowded.SelectChannel(0);
    crowded.SelectLibraryRow(1);
    crowded.EditScribeText("No room");
    const VigilMemClass before = crowded.Working();
    const EditOutcome outcome = crowded.ApplyPage5();
    EXPECT_EQ(outcome.result, EditResult::NoFreeSpecialText);
    EXPECT_EQ(MessageTextOf(outcome.result), "2905");
    // When no number is found, nothing in the working copy changes.
    EXPECT_EQ(ImageDiff(before, crowded.Working()), "");
}

TEST_F(Scribe, AnotherChannelDropsAnEditThatWasNotApplied) {
    channel(3, 0);
    model.EditScribeText("Typed for channel 1");
    // Switching channel drops the typed text that was never applied. The global Apply then has
    // nothing to do, and text 7 keeps its old value.
    channel(3, 1);
    EXPECT_FALSE(model.Page5ApplyEnabled());
    EXPECT_EQ(model.ScribeText(), "");
    ASSERT_EQ(model.Apply(image).result, EditResult::NothingToApply);
    EXPECT_EQ(image.ScribTexte(7), "Low pressure");
}

TEST_F(Scribe, DeletingAChannelFreesItsText) {
    channel(3, 0);
    // Deleting clears the channel's library and special numbers and its print flag. Text 7 is
    // emptied because no other channel refers to it.
    model.DeleteScribeChannel();
    const VigilMemClass& w = model.Working();
    EXPECT_EQ(w.ScribStdText(3, 0), 0);
    EXPECT_EQ(w.ScribSpeText(3, 0), 0);
    EXPECT_FALSE(w.ScribPrint(3, 0));
    EXPECT_EQ(w.ScribTexte(7), "");
    EXPECT_EQ(model.ScribeText(), "");
    EXPECT_EQ(model.SelectedLibraryRow(), -1);
    EXPECT_TRUE(model.GlobalApplyEnabled());
    // The allocations fill the gaps in order. 3 is still referred to and stays skipped, and 7,
    // freed by the delete, is handed out before 9 is reached.
    EXPECT_EQ(allocate(6, 0), 1);
    EXPECT_EQ(allocate(6, 1), 2);
    EXPECT_EQ(allocate(6, 2), 4);
    EXPECT_EQ(allocate(6, 3), 5);
    EXPECT_EQ(allocate(6, 4), 6);
    EXPECT_EQ(allocate(6, 5), 7) << "the deleted channel's number is free again";
}

TEST_F(Scribe, ATextSharedWithAnotherChannelStaysWhenOneIsDeleted) {
    VigilMemClass shared = EditingTestImage();
    // Module 6, channel 0 is made to refer to number 7 as well, so 7 is still used after module 3,
    // channel 0 is deleted.
    shared.setScribStdText(6, 0, 1);
    shared.setScribSpeText(6, 0, 7);
    shared.setScribPrint(6, 0, true);
    ConfigEditModel sharing(shared);
    sharing.ShowPage(5);
    sharing.SelectModule(3);
    sharing.SelectChannel(0);
    sharing.DeleteScribeChannel();
    EXPECT_EQ(sharing.Working().ScribTexte(7), "Low pressure");
}

TEST_F(Scribe, DeletingAModuleAndResetting) {
    channel(3, 0);
    // Deleting the module clears all 24 of its channels and the channel selection, but the module
    // stays selected.
    model.DeleteScribeModule();
    EXPECT_EQ(model.SelectedChannel(), -1);
    EXPECT_EQ(model.SelectedModule(), 3);
    for (int c = 0; c < 24; ++c) EXPECT_EQ(model.Working().ScribSpeText(3, c), 0);
    EXPECT_EQ(model.Working().ScribTexte(7), "");
    EXPECT_EQ(model.Working().ScribSpeText(7, 0), 300) << "other modules keep theirs";

    // Reset clears every record, every special text and the module selection. After Apply, text 9,
    // which was not referred to, is also empty in the image.
    model.ResetScribe();
    EXPECT_EQ(model.SelectedModule(), -1);
    for (int m = 0; m < L::ModuleCount; ++m)
        for (int c = 0; c < L::ChannelCount; ++c) ASSERT_EQ(model.Working().ScribSpeText(m, c), 0);
    for (int k = 0; k < L::SpecialTextCount; ++k) ASSERT_EQ(model.Working().ScribTexte(k), "");
    ASSERT_TRUE(model.Apply(image).ok());
    EXPECT_EQ(image.ScribTexte(9), "");
}

}  // namespace
