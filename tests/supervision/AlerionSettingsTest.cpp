// The ini section "Alerion": the monitor's column widths and splitter.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "AlerionSettings.h"
#include "DataDirectory.h"
#include "IniFile.h"

namespace {

// Each test points the data directory at its own empty temporary folder, so the ini file starts
// with no Alerion keys and no test sees another's writes.
class AlerionSection : public ::testing::Test {
protected:
    AlerionSection() {
        // The override comes before Reset, the same order the destructor uses when it clears the
        // override with an empty path.
        DataDirectory::SetOverride(dir.path());
        DataDirectory::Reset();
    }
    ~AlerionSection() override {
        DataDirectory::SetOverride(QString());
        DataDirectory::Reset();
    }
    QTemporaryDir dir;
};

// With no key in the section, all three lists read the designed widths and the splitter reads
// 1830.
TEST_F(AlerionSection, WithoutKeysTheDesignedLayout) {
    const AlerionSettings s = AlerionSettings::Read();
    EXPECT_EQ(s.nackColumns, AlerionSettings::DesignedWidths);
    EXPECT_EQ(s.ackColumns, AlerionSettings::DesignedWidths);
    EXPECT_EQ(s.histoColumns, AlerionSettings::DesignedWidths);
    EXPECT_EQ(s.separ, 1830);
}

// Each key's number is the list index plus 2 (AckCol2 is ackColumns[0], NakCol4 is
// nackColumns[2]). "wide" and "-20" leave the designed values 1000 and 0 in place. "900 twips"
// still yields 900. No Histo key exists, so the history list takes the acknowledged list's 2500,
// and ReadHistoColumns alone gives the same.
TEST_F(AlerionSection, HistoryWidthsDefaultToTheAcknowledgedListsAndBadValuesKeepTheirDefault) {
    SetIniParam("Alerion", "AckCol2", "2500");
    SetIniParam("Alerion", "AckCol3", "wide");
    SetIniParam("Alerion", "NakCol4", "-20");
    SetIniParam("Alerion", "Separ", "900 twips");
    const AlerionSettings s = AlerionSettings::Read();
    EXPECT_EQ(s.ackColumns[0], 2500);
    EXPECT_EQ(s.ackColumns[1], 1000);
    EXPECT_EQ(s.histoColumns[0], 2500);
    EXPECT_EQ(AlerionSettings::ReadHistoColumns()[0], 2500);
    EXPECT_EQ(s.nackColumns[2], 0);
    EXPECT_EQ(s.separ, 900);
}

// The same plus-2 numbering applies on writing: NakCol7 holds index 5 (6) and Histo5 holds index 3
// (400).
TEST_F(AlerionSection, WrittenValuesReadBackUnderTheirKeys) {
    AlerionSettings s;
    s.nackColumns = {1, 2, 3, 4, 5, 6};
    s.ackColumns = {10, 20, 30, 40, 50, 60};
    s.histoColumns = {100, 200, 300, 400, 500, 600};
    s.separ = 777;
    s.Write();
    EXPECT_EQ(GetIniParam("Alerion", "NakCol7", ""), "6");
    EXPECT_EQ(GetIniParam("Alerion", "AckCol2", ""), "10");
    EXPECT_EQ(GetIniParam("Alerion", "Histo5", ""), "400");
    EXPECT_EQ(GetIniParam("Alerion", "Separ", ""), "777");
    const AlerionSettings back = AlerionSettings::Read();
    EXPECT_EQ(back.nackColumns, s.nackColumns);
    EXPECT_EQ(back.ackColumns, s.ackColumns);
    EXPECT_EQ(back.histoColumns, s.histoColumns);
    EXPECT_EQ(back.separ, 777);
}

}  // namespace
