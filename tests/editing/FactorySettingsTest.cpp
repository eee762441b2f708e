// The factory settings as a working copy: one pending flag per page, what each page writes and in
// which order, and the logo rules on apply.
#include <gtest/gtest.h>

#include "EditingFixture.h"
#include "FactorySettings.h"
#include "RunTimeError.h"
#include "VigilMemClass.h"

namespace {

using Settings = EditingStores;

// Wraps ApplyCompany with a replace callback that returns allowReplace and, when questions is
// given, counts each call. The result goes to *applied, and the refusal ApplyCompany filled in is
// returned.
FactorySettings::CompanyRefusal applyCompany(FactorySettings& settings, bool allowReplace, bool* applied,
                                             int* questions = nullptr) {
    FactorySettings::CompanyRefusal refusal;
    *applied = settings.ApplyCompany(
        [&](const QString&) {
            if (questions)
                ++*questions;
            return allowReplace;
        },
        &refusal);
    return refusal;
}

// Any stored value that reads as a non-zero number counts as on, including "3 " with a trailing
// space and "99999999999". An empty value and "abc" count as off.
TEST_F(Settings, LoadsTheStoredValuesWithNothingPending) {
    ASSERT_TRUE(WriteConfig("20", "ACME"));
    ASSERT_TRUE(WriteConfig("21", "1 Main St\r\nTown"));
    ASSERT_TRUE(WriteConfig("22", "acme.png"));
    const std::pair<const char*, bool> options[] = {{"1", true},          {"0", false}, {"", false},
                                                    {"2", true},          {"3 ", true}, {"abc", false},
                                                    {"99999999999", true}};
    for (const auto& [stored, on] : options) {
        ASSERT_TRUE(WriteConfig("30", stored));
        // Built anew on each pass so tag 30 is read again from the database.
        const FactorySettings settings(DataDir());
        EXPECT_EQ(settings.TransmissionOn(), on) << stored;
        EXPECT_EQ(settings.CompanyName(), "ACME");
        EXPECT_EQ(settings.CompanyAddress(), "1 Main St\r\nTown");
        EXPECT_EQ(settings.LogoName(), "acme.png");
        EXPECT_FALSE(settings.AnyPending());
    }
}

TEST_F(Settings, EachPageHasItsOwnPendingFlag) {
    FactorySettings settings(DataDir());
    settings.setCompanyAddress("New street");
    EXPECT_TRUE(settings.Pending(FactorySettings::Company));
    EXPECT_FALSE(settings.Pending(FactorySettings::Transmission));
    // Setting the option marks its page pending even when the value does not change, and the
    // company page's flag stays separate.
    settings.setTransmissionOn(settings.TransmissionOn());  // a click, even one that gives the value held
    EXPECT_TRUE(settings.Pending(FactorySettings::Transmission));
}

// Editing the company data leaves the current configuration alone.
TEST_F(Settings, CompanyPageWritesItsThreeTagsAndNothingElse) {
    VigilMemClass image;
    FactorySettings settings(DataDir());
    settings.setCompanyName("ACME Alarms");
    // Mixed line breaks are stored as \r\n throughout.
    settings.setCompanyAddress("1 Main Street\nSpringfield\r\nUSA");
    bool applied = false;
    applyCompany(settings, false, &applied);
    EXPECT_TRUE(applied);
    EXPECT_EQ(GetConfig("20"), "ACME Alarms");
    EXPECT_EQ(GetConfig("21"), "1 Main Street\r\nSpringfield\r\nUSA");
    // With no logo chosen, tag 22 is written empty, and the option tag is left at the delivered
    // "1".
    EXPECT_EQ(GetConfig("22"), "");
    EXPECT_EQ(GetConfig("30"), "1");
    EXPECT_FALSE(settings.AnyPending());
    EXPECT_FALSE(image.Modified());
}

// The database is written before the image: the option turns off in both, the image is marked
// modified and the page is no longer pending.
TEST_F(Settings, TransmissionPageWritesTheDatabaseThenTheImage) {
    VigilMemClass image;
    image.setValidationAlerion(true);
    image.setModified(false);
    FactorySettings settings(DataDir());
    settings.setTransmissionOn(false);
    settings.ApplyTransmission(image);
    EXPECT_EQ(GetConfig("30"), "0");
    EXPECT_FALSE(image.ValidationAlerion());
    EXPECT_TRUE(image.Modified());
    EXPECT_FALSE(settings.Pending(FactorySettings::Transmission));
}

// Without the row for tag 30 the option loads as off. Applying it raises error 3021 before the
// image is touched, so the image flags stay clear and the page stays pending.
TEST_F(Settings, WithoutTheRowOfTag30TheImageStaysAsItWas) {
    UseSettings(WITHOUT_30_DB);
    VigilMemClass image;
    FactorySettings settings(DataDir());
    EXPECT_FALSE(settings.TransmissionOn());
    settings.setTransmissionOn(true);
    try {
        settings.ApplyTransmission(image);
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), 3021);
    }
    EXPECT_FALSE(image.ValidationAlerion());
    EXPECT_FALSE(image.Modified());
    EXPECT_TRUE(settings.Pending(FactorySettings::Transmission));
    EXPECT_EQ(GetConfig("30"), "");
}

// An accepted choice sets the logo name and makes the company page pending, but the file reaches
// the data directory only when the company page is applied.
TEST_F(Settings, ChosenLogoIsCopiedOnlyWhenTheCompanyPageIsApplied) {
    WriteBytes(Elsewhere("acme.png"), PngBytes());
    FactorySettings settings(DataDir());
    const LogoFile::Plan plan = settings.ChooseLogoFile(Elsewhere("acme.png"));
    ASSERT_EQ(plan.verdict, LogoFile::Verdict::Accepted);
    EXPECT_EQ(settings.LogoName(), "acme.png");
    EXPECT_TRUE(settings.Pending(FactorySettings::Company));
    EXPECT_FALSE(QFile::exists(DataFile("acme.png")));

    settings.setLogoName("acme.png");  // the box showing the chosen name keeps the chosen file
    bool applied = false;
    applyCompany(settings, false, &applied);
    ASSERT_TRUE(applied);
    EXPECT_EQ(ReadBytes(DataFile("acme.png")), PngBytes());
    EXPECT_EQ(GetConfig("22"), "acme.png");
}

// Each case sets a company name too, and tag 20 staying empty shows that the whole page is
// refused, not only the logo.
TEST_F(Settings, LogoRefusalsOnApplyWriteNothing) {
    WriteBytes(DataFile("notes.png"), "text");
    WriteBytes(Elsewhere("other.png"), PngBytes('n'));
    WriteBytes(DataFile("other.png"), PngBytes('o'));
    struct Case {
        const char* name;
        std::function<void(FactorySettings&)> change;
        LogoFile::Verdict verdict;
        bool replaceDeclined;
    };
    const Case cases[] = {
        {"typed path", [](FactorySettings& s) { s.setLogoName("../../etc/passwd"); },
         LogoFile::Verdict::NotFound, false},
        {"typed program file", [](FactorySettings& s) { s.setLogoName("tavo2.dat"); },
         LogoFile::Verdict::ProgramFile, false},
        {"typed non-picture", [](FactorySettings& s) { s.setLogoName("notes.png"); },
         LogoFile::Verdict::NotAPicture, false},
        {"replacement declined",
         [this](FactorySettings& s) {
             // The chosen file must be reported as replacing the different other.png already
             // present; the callback in applyCompany then declines.
             ASSERT_EQ(s.ChooseLogoFile(Elsewhere("other.png")).replacesOther, true);
         },
         LogoFile::Verdict::Accepted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FactorySettings settings(DataDir());
        settings.setCompanyName("Not stored");
        c.change(settings);
        // Starts true, so a false value can only come from ApplyCompany.
        bool applied = true;
        const FactorySettings::CompanyRefusal refusal = applyCompany(settings, false, &applied);
        EXPECT_FALSE(applied);
        EXPECT_EQ(refusal.verdict, c.verdict);
        EXPECT_EQ(refusal.replaceDeclined, c.replaceDeclined);
        EXPECT_EQ(GetConfig("20"), "");
        EXPECT_EQ(GetConfig("22"), "");
        EXPECT_TRUE(settings.Pending(FactorySettings::Company));
    }
    // The declined replacement left the existing picture's bytes as they were.
    EXPECT_EQ(ReadBytes(DataFile("other.png")), PngBytes('o'));
}

TEST_F(Settings, ReplacingADifferentPictureAsksOnce) {
    WriteBytes(Elsewhere("other.png"), PngBytes('n'));
    WriteBytes(DataFile("other.png"), PngBytes('o'));
    FactorySettings settings(DataDir());
    settings.ChooseLogoFile(Elsewhere("other.png"));
    bool applied = false;
    int questions = 0;
    // The callback answers yes, so it is asked exactly once, the new bytes replace the old ones
    // and the name is stored.
    applyCompany(settings, true, &applied, &questions);
    EXPECT_TRUE(applied);
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(ReadBytes(DataFile("other.png")), PngBytes('n'));
    EXPECT_EQ(GetConfig("22"), "other.png");
}

// A name stored earlier, even one the rules would refuse now, does not stand in the way of the
// company data; it is judged when the user changes it.
TEST_F(Settings, UnchangedStoredLogoIsKeptAsItIs) {
    // A stored name pointing to no file is kept as it is, because the name was not changed in this
    // session.
    ASSERT_TRUE(WriteConfig("22", "gone.png"));
    FactorySettings settings(DataDir());
    settings.setCompanyName("ACME");
    bool applied = false;
    applyCompany(settings, false, &applied);
    EXPECT_TRUE(applied);
    EXPECT_EQ(GetConfig("20"), "ACME");
    EXPECT_EQ(GetConfig("22"), "gone.png");
}

TEST(FactoryUnitWord, NonZeroIsOn) {
    // Every non-zero word is on, negative values included.
    const std::pair<int32_t, bool> cases[] = {{0, false}, {1, true}, {2, true}, {-1, true}, {255, true}};
    for (const auto& [word, on] : cases)
        EXPECT_EQ(FactorySettings::TransmissionFromUnitWord(word), on) << word;
}

}  // namespace
