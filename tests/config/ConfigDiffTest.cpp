/*
 * Checks ConfigDiff::Compare on two VigilMemClass images. The file name and the modified flag are
 * left out of the comparison. Each differing value comes out with its property name and its before
 * and after texts, formatted and ordered as the dump shows them, and SectionOf gives its group.
 */
#include <gtest/gtest.h>

#include "ConfigDiff.h"
#include "VigilMemClass.h"

namespace {

TEST(ConfigDiff, EqualImagesHaveNoDifferenceWhateverTheirFileAndFlag) {
    VigilMemClass a;
    VigilMemClass b;
    b.setFilename("/somewhere/else.cfg");
    b.setModified(true);
    EXPECT_TRUE(ConfigDiff::Compare(a, b).empty());
}

TEST(ConfigDiff, EachDifferenceIsNamedAsTheDumpNamesItInTheDumpsOrder) {
    VigilMemClass a;
    VigilMemClass b;
    b.setVitesseModbusM(19200);  // a new image holds 9600
    b.setImpCodeChgt(QByteArray("\x1B\x45", 2));
    b.setTexteStandard(3, "Porte");
    b.setModuleType(5, 2);
    b.setVoieConfig(5, 3, 4);
    b.setMiroirModule(0, 1, 2, 7);
    // The setters run in a different order than the expected list: the mirror is set before the
    // special text but listed after it. So the test checks the dump's order, not the order of
    // change. The Latin-1 byte in "Caf\xE9" must come out as UTF-8 "Café".
    b.setScribTexte(12, "Caf\xE9");
    const std::vector<ConfigDifference> d = ConfigDiff::Compare(a, b);
    struct Expected {
        const char* property;
        const char* before;
        const char* after;
        const char* section;
    };
    const Expected expected[] = {
        {"VitesseModbusM", "9600", "19200", "settings"},    {"ImpCodeChgt", "\"\"", "\"1B 45\"", "printer"},
        {"TexteStandard[3]", "\"\"", "\"Porte\"", "texts"}, {"ModuleType[5]", "0", "2", "modules"},
        {"VoieConfig[5][3]", "0", "4", "channels"},         {"ScribTexte[12]", "\"\"", "\"Café\"", "texts"},
        {"MiroirModule[0][1][2]", "0", "7", "mirrors"},
    };
    ASSERT_EQ(d.size(), std::size(expected));
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].property, expected[i].property);
        EXPECT_EQ(d[i].before, QString::fromUtf8(expected[i].before)) << expected[i].property;
        EXPECT_EQ(d[i].after, QString::fromUtf8(expected[i].after)) << expected[i].property;
        EXPECT_EQ(ConfigDiff::SectionOf(d[i].property), expected[i].section) << expected[i].property;
    }
}

}  // namespace
