// The table model of every event list, and SortList.
#include <gtest/gtest.h>

#include "QStringPrinter.h"

#include <QAbstractItemModelTester>

#include "EventTableModel.h"
#include "SortList.h"

namespace {

using C = EventRow::Columns;

// A line with its date key, date text, module and event.
C line(const char* key, const char* date, const char* module, const char* text) {
    return C{key, date, "KT410", module, "", text, ""};
}

class Model : public ::testing::Test {
protected:
    Model() {
        list.Add("a", line("003413889015", "05/03/2008 14:30:15", "03", "alarm"));
        list.Add("b", line("003155846400", "01/01/2000 00:00:00", "10", "Fault"));
        list.Add("c", line("003413889016", "05/03/2008 14:30:16", "02", "Back"));
    }
    QStringList keys() const { return list.Keys(); }

    EventTableModel list;
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Model, KeysAreUniqueAndFoundByTheHash) {
    EXPECT_FALSE(list.Add("a", line("", "", "99", "again")));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Row(list.RowOf("a")).columns[3], "03");
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_FALSE(list.Remove("a"));
    EXPECT_EQ(list.RowOf("b"), 0);
    EXPECT_EQ(list.RowOf("c"), 1);
    EXPECT_EQ(list.RowOf("a"), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains("b"));
}

TEST_F(Model, SortingTheSameColumnTwiceReversesAnotherColumnStartsAscending) {
    SortList(list, 3);  // module
    EXPECT_EQ(keys(), (QStringList{"c", "a", "b"}));
    SortList(list, 3);
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
    SortList(list, 5);  // event text, without regard to case
    EXPECT_EQ(keys(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(list.SortOrder(), Qt::AscendingOrder);
    // The hash follows the lines.
    EXPECT_EQ(list.RowOf("b"), 2);
}

TEST_F(Model, TheDateColumnSortsByTheDateKey) {
    SortList(list, 1);
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
    SortList(list, 1);
    EXPECT_EQ(keys(), (QStringList{"c", "a", "b"}));
    SortList(list, 0);  // the hidden column is the same sort
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
}

TEST_F(Model, ASortedListPutsNewLinesInTheirPlace) {
    SortList(list, 3);
    list.Add("d", line("", "", "05", "x"));
    list.Append({line("", "", "01", "y"), line("", "", "99", "z")});
    QStringList modules;
    for (int row = 0; row < list.Count(); ++row) modules << list.Row(row).columns[3];
    EXPECT_EQ(modules, (QStringList{"01", "02", "03", "05", "10", "99"}));
    EXPECT_EQ(list.RowOf("d"), 3);
}

TEST_F(Model, ViewsSeeSevenColumnsTitlesAndCentredNumbers) {
    list.setTitles({"Date", "Type", "Module", "Voie", "Event", "Scribe"});
    EXPECT_EQ(list.columnCount(), 7);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(list.headerData(6, Qt::Horizontal).toString(), "Scribe");
    EXPECT_EQ(list.data(list.index(0, 3)).toString(), "03");
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(list.data(list.index(0, column), Qt::TextAlignmentRole).isValid(), column >= 2 && column <= 4);
}

TEST_F(Model, CopiedTextHoldsColumnsOneToSixOfTheChosenLines) {
    EXPECT_EQ(list.RowsText({0, 2}),
              "05/03/2008 14:30:15\tKT410\t03\t\talarm\t\r\n05/03/2008 14:30:16\tKT410\t02\t\tBack\t");
    EXPECT_EQ(list.RowsText({}), "");
}

}  // namespace
