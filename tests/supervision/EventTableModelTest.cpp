// The table model of every event list, and SortList.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "EventListTable.h"
#include "EventTableModel.h"
#include "QStringPrinter.h"
#include "SortList.h"

namespace {

using C = EventRow::Columns;

// A line with its date key, date text, module and event.
C line(const char* key, const char* date, const char* module, const char* text) {
    // The columns are the sort key, date, type, module, channel, event text and scribe text;
    // channel and scribe stay empty here.
    return C{key, date, "KT410", module, "", text, ""};
}

class Model : public ::testing::Test {
protected:
    Model() {
        // The lines are added unsorted. By module they order c (02), a (03), b (10); by date key
        // they order b, a, c.
        list.Add("a", line("003413889015", "05/03/2008 14:30:15", "03", "alarm"));
        list.Add("b", line("003155846400", "01/01/2000 00:00:00", "10", "Fault"));
        list.Add("c", line("003413889016", "05/03/2008 14:30:16", "02", "Back"));
    }
    QStringList keys() const { return list.Keys(); }

    EventTableModel list;
    // The tester checks every model signal and change the tests cause, and stops the test at the
    // first inconsistency.
    QAbstractItemModelTester tester{&list, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(Model, KeysAreUniqueAndFoundByTheHash) {
    // Adding a key that is already present is refused and leaves the first line unchanged.
    EXPECT_FALSE(list.Add("a", line("", "", "99", "again")));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Row(list.RowOf("a")).columns[3], "03");
    EXPECT_TRUE(list.Remove("a"));
    EXPECT_FALSE(list.Remove("a"));
    // After a removal the later lines move up one row, and RowOf reports their new rows.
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
    // The comparison ignores case, giving "alarm" < "Back" < "Fault".
    SortList(list, 5);  // event text, without regard to case
    EXPECT_EQ(keys(), (QStringList{"a", "c", "b"}));
    EXPECT_EQ(list.SortOrder(), Qt::AscendingOrder);
    // The hash follows the lines.
    EXPECT_EQ(list.RowOf("b"), 2);
}

TEST_F(Model, TheDateColumnSortsByTheDateKey) {
    SortList(list, 1);
    // Sorting by the shown date sorts the hidden key column 0 and records 0 as the sort column.
    // The keys are zero-padded, so their text order is their time order.
    EXPECT_EQ(list.SortColumn(), 0);
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
    SortList(list, 1);
    EXPECT_EQ(keys(), (QStringList{"c", "a", "b"}));
    // Column 0 counts as the column already sorted, so this click turns the descending order back
    // to ascending.
    SortList(list, 0);  // the hidden column is the same sort
    EXPECT_EQ(keys(), (QStringList{"b", "a", "c"}));
}

TEST_F(Model, ASortedListPutsNewLinesInTheirPlace) {
    SortList(list, 3);
    // In a list sorted by module, "d" (05) lands between 03 and 10, at row 3.
    list.Add("d", line("", "", "05", "x"));
    list.Append({line("", "", "01", "y"), line("", "", "99", "z")});
    QStringList modules;
    for (int row = 0; row < list.Count(); ++row) modules << list.Row(row).columns[3];
    EXPECT_EQ(modules, (QStringList{"01", "02", "03", "05", "10", "99"}));
    EXPECT_EQ(list.RowOf("d"), 3);
}

TEST_F(Model, ManyLinesAppendedToASortedListGoWhereOneByOneWouldPutThem) {
    // The same lines, fewer and more than a batch the list inserts one by one: ties after the lines
    // already there, and among themselves in the order given.
    for (const int count : {10, 300}) {
        EventTableModel one, many;
        // Both lists keep a descending module order. one gets every line on its own, while many
        // gets one line and then the rest in a single batch, and their rows must match exactly,
        // ties included.
        one.SortBy(3, Qt::DescendingOrder);
        many.SortBy(3, Qt::DescendingOrder);
        std::vector<C> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back(line("", "", QString::number(i % 7).toLatin1().constData(),
                                 QString::number(i).toLatin1().constData()));
        for (const C& l : lines) one.Append({l});
        many.Append({lines[0]});
        many.Append(std::vector<C>(lines.begin() + 1, lines.end()));
        ASSERT_EQ(many.Count(), count);
        for (int row = 0; row < count; ++row)
            EXPECT_EQ(many.Row(row).columns, one.Row(row).columns) << count << " " << row;
        EXPECT_TRUE(many.Sorted());
    }
}

TEST_F(Model, ASortInTwoStepsIsTheSortAndCarriesTheSelectionAlong) {
    EventTableModel twoSteps;
    for (int i = 0; i < 50; ++i)
        twoSteps.Append({line("", "", QString::number((i * 37) % 11).toLatin1().constData(),
                              QString::number(i).toLatin1().constData())});
    EventTableModel oneStep;
    for (int i = 0; i < twoSteps.Count(); ++i) oneStep.Append({twoSteps.Row(i).columns});
    // The persistent index must follow its line through the sort, so after ApplySort it still
    // reads the text "7".
    const QPersistentModelIndex chosen = twoSteps.index(7, 5);  // the line whose event text is "7"
    // SortedRows only computes the new row order; ApplySort later applies it, so the two steps can
    // run apart.
    const std::vector<int> rows = twoSteps.SortedRows(3, Qt::AscendingOrder);
    EXPECT_FALSE(twoSteps.Sorted()) << "SortedRows only reads";
    twoSteps.ApplySort(rows, 3, Qt::AscendingOrder);
    oneStep.SortBy(3, Qt::AscendingOrder);
    for (int row = 0; row < oneStep.Count(); ++row)
        EXPECT_EQ(twoSteps.Row(row).columns, oneStep.Row(row).columns) << row;
    EXPECT_EQ(chosen.data().toString(), "7");
    EXPECT_TRUE(twoSteps.Sorted());
    EXPECT_EQ(twoSteps.SortColumn(), 3);
    // An order made for other lines is not applied.
    twoSteps.Append({line("", "", "99", "late")});
    // rows was computed for 50 lines but the list now holds 51, so ApplySort leaves both the order
    // and the sort settings as they were.
    twoSteps.ApplySort(rows, 3, Qt::DescendingOrder);
    EXPECT_EQ(twoSteps.SortOrder(), Qt::AscendingOrder);
}

TEST_F(Model, LinesReplacedInTwoStepsTakeThePlaceOfTheOldOnesAsNewArrivals) {
    const std::vector<C> lines = {line("", "05/03/2008 14:30:15", "07", "first"),
                                  line("", "", "01", "second"), line("", "", "04", "third")};
    // NewRows builds rows with empty keys from plain columns.
    std::vector<EventRow> rows = EventTableModel::NewRows(lines);
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].columns, lines[i]);
        EXPECT_TRUE(rows[i].key.isEmpty());
    }
    EXPECT_EQ(list.Count(), 3) << "NewRows touches no list";

    // Replace puts in the new rows and returns the old ones with their keys, and those keys leave
    // the hash.
    const std::vector<EventRow> old = list.Replace(std::move(rows));
    ASSERT_EQ(old.size(), 3u);
    EXPECT_EQ(old[0].key, "a");
    EXPECT_EQ(list.Count(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.Row(row).columns, lines[size_t(row)]) << row;
    EXPECT_FALSE(list.Contains("a")) << "the old keys went with their lines";
    EXPECT_EQ(list.index(2, 5).data().toString(), "third");
    // They arrived after everything the list held: the oldest is the first of them.
    list.RemoveOldest();
    EXPECT_EQ(list.Row(0).columns[5], "second");

    // A sorted list stays sorted when it is given lines in its order; the next line goes to its place.
    SortList(list, 3);
    std::vector<C> sorted = {line("", "", "09", "y"), line("", "", "02", "x")};
    // SortLines orders plain columns the way the list would. Replace with them therefore keeps the
    // list marked sorted, and the next Append still finds its place.
    EventTableModel::SortLines(sorted, list.SortColumn(), list.SortOrder());
    list.Replace(EventTableModel::NewRows(sorted));
    EXPECT_TRUE(list.Sorted());
    list.Append({line("", "", "05", "z")});
    QStringList modules;
    for (int row = 0; row < list.Count(); ++row) modules << list.Row(row).columns[3];
    EXPECT_EQ(modules, (QStringList{"02", "05", "09"}));

    // Two lines came from the Replace and z from the Append, which makes three.
    EXPECT_EQ(list.Replace({}).size(), 3u);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(Model, NextSortTellsWhatAClickAsksFor) {
    // A column outside 0 to 6 gives no valid choice. Column 1 maps to column 0, and a column that
    // is not the current sort starts ascending.
    EXPECT_FALSE(NextSort(list, 7).valid);
    EXPECT_FALSE(NextSort(list, -1).valid);
    SortChoice choice = NextSort(list, 1);
    EXPECT_TRUE(choice.valid);
    EXPECT_EQ(choice.column, 0);
    EXPECT_EQ(choice.order, Qt::AscendingOrder);
    list.SortBy(choice.column, choice.order);
    EXPECT_EQ(NextSort(list, 1).order, Qt::DescendingOrder);
    EXPECT_EQ(NextSort(list, 5).column, 5);
    EXPECT_EQ(NextSort(list, 5).order, Qt::AscendingOrder);
}

TEST_F(Model, TheTableOfAListHoldsTheShownColumnsInDisplayOrder) {
    list.setTitles({"Date", "Type", "Module", "Voie", "Event", "Scribe"});
    SortList(list, 3);
    // The headers are the six titles, and each row holds columns 1 to 6 in the shown order,
    // leaving out the hidden key. With the module sort, row 0 is line c.
    const EventListTable table = TableOf(list);
    EXPECT_EQ(table.headers, (QStringList{"Date", "Type", "Module", "Voie", "Event", "Scribe"}));
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (QStringList{"05/03/2008 14:30:16", "KT410", "02", "", "Back", ""}));
    EXPECT_EQ(table.rows[2][2], "10");
    EXPECT_TRUE(TableOf(EventTableModel()).rows.empty());
}

TEST_F(Model, ViewsSeeSevenColumnsTitlesAndCentredNumbers) {
    list.setTitles({"Date", "Type", "Module", "Voie", "Event", "Scribe"});
    // Views see seven columns: column 0 is the hidden key with an empty title, and the six titles
    // label columns 1 to 6.
    EXPECT_EQ(list.columnCount(), 7);
    EXPECT_EQ(list.headerData(0, Qt::Horizontal).toString(), "");
    EXPECT_EQ(list.headerData(6, Qt::Horizontal).toString(), "Scribe");
    EXPECT_EQ(list.data(list.index(0, 3)).toString(), "03");
    // Only columns 2 to 4 (type, module and channel) return an alignment; the others return no
    // value.
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(list.data(list.index(0, column), Qt::TextAlignmentRole).isValid(),
                  column >= 2 && column <= 4);
}

TEST_F(Model, CopiedTextHoldsColumnsOneToSixOfTheChosenLines) {
    // Each row's columns 1 to 6 are joined by tabs and the rows by CRLF, with none after the last
    // row. An empty scribe text still leaves its tab, and choosing no rows gives empty text.
    EXPECT_EQ(list.RowsText({0, 2}),
              "05/03/2008 14:30:15\tKT410\t03\t\talarm\t\r\n05/03/2008 14:30:16\tKT410\t02\t\tBack\t");
    EXPECT_EQ(list.RowsText({}), "");
}

}  // namespace
