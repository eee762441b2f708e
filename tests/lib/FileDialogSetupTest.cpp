/*
 * Checks the pure helpers behind the file dialog. NameFiltersFromPairs turns a
 * "description|pattern|…" string into dialog name filters, and FilterToSelect maps a one-based
 * filter number to a list index. JoinSelection packs the chosen paths into one string.
 */
#include <gtest/gtest.h>

#include "FileDialogSetup.h"

namespace {

TEST(FileDialogSetup, FilterPairsBecomeNameFilters) {
    // Each pair becomes "description (patterns)". Parentheses already in the description are not
    // repeated, ";" becomes a space and "*.*" becomes "*". A description without a pattern, or
    // with an empty one, is dropped.
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Text files|*.txt|All files|*.*", {"Text files (*.txt)", "All files (*)"}},
        {"Configurations (*.cfg)|*.cfg", {"Configurations (*.cfg)"}},  // patterns not given twice
        {"History|*.his;*.txt", {"History (*.his *.txt)"}},
        {"Pictures (*.bmp;*.jpg)|*.bmp;*.jpg", {"Pictures (*.bmp *.jpg)"}},
        {"A|*.a|Lone description", {"A (*.a)"}},
        {"Empty pattern||B|*.b", {"B (*.b)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFiltersFromPairs(c.filter), c.expected) << c.filter;
}

TEST(FileDialogSetup, FilterNumberIsOneBased) {
    // With two filters, 1 gives index 0 and 2 gives index 1. 0, 3 and -1 fall back to 0, and with
    // no filters the result is -1.
    EXPECT_EQ(FilterToSelect(0, 2), 0);
    EXPECT_EQ(FilterToSelect(1, 2), 0);
    EXPECT_EQ(FilterToSelect(2, 2), 1);
    EXPECT_EQ(FilterToSelect(3, 2), 0);
    EXPECT_EQ(FilterToSelect(-1, 2), 0);
    EXPECT_EQ(FilterToSelect(1, 0), -1);
}

TEST(FileDialogSetup, SelectionResult) {
    EXPECT_EQ(JoinSelection({}), "");
    // One path comes back as it is. Several come back as the folder followed by each name, all
    // separated by NUL characters.
    EXPECT_EQ(JoinSelection({"/d/a.txt"}), "/d/a.txt");
    const QString joined = JoinSelection({"/d/a.txt", "/d/b c.txt"});
    EXPECT_EQ(joined, QStringLiteral("/d") + QChar(u'\0') + "a.txt" + QChar(u'\0') + "b c.txt");
    EXPECT_EQ(joined.split(QChar(u'\0')), (QStringList{"/d", "a.txt", "b c.txt"}));
}

}  // namespace
