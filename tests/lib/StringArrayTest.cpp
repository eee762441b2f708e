/*
 * Tests StringArray, a list of strings that can keep itself sorted without regard to case. Helpers
 * build plain or sorted arrays and read all items back into a QStringList for comparison. A sorted
 * array refuses positional inserts, writes and resizing. Sorted can only be switched on while the
 * array is empty. A bad index raises LibError 9. Every error carries its number, the library's
 * source and its text, and a refused call leaves the contents unchanged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LibError.h"
#include "StringArray.h"

namespace {

// Reading through Item and Count also exercises the bounds that Item enforces.
QStringList Items(const StringArray& a) {
    QStringList items;
    for (int32_t i = 0; i < a.Count(); ++i) items.append(a.Item(i));
    return items;
}

// SetSorted comes before any Add because it is refused once the array holds strings.
StringArray Sorted(std::initializer_list<const char*> strings) {
    StringArray a;
    a.SetSorted(true);
    for (const char* s : strings) a.Add(s);
    return a;
}

StringArray Plain(std::initializer_list<const char*> strings) {
    StringArray a;
    for (const char* s : strings) a.Add(s);
    return a;
}

TEST(StringArray, SortedInsertionIsCaseInsensitive) {
    EXPECT_EQ(Items(Sorted({"c", "A", "b"})), (QStringList{"A", "b", "c"}));
    // "B" compares equal to "b" and is placed before the "b" already there.
    EXPECT_EQ(Items(Sorted({"A", "b", "B"})), (QStringList{"A", "B", "b"}));  // before the equal ones
    EXPECT_EQ(Items(Sorted({"z", "y", "x", "a"})), (QStringList{"a", "x", "y", "z"}));
    EXPECT_EQ(Items(Plain({"c", "A", "b"})), (QStringList{"c", "A", "b"}));
}

TEST(StringArray, InsertDeleteAndSet) {
    StringArray a = Plain({"a", "c"});
    a.InsertAt(1, "b");
    // An index equal to Count appends. Count + 1 is out of range, as the error table shows.
    a.InsertAt(3, "d");  // at Count: appended
    a.InsertAt(0, "0");
    EXPECT_EQ(Items(a), (QStringList{"0", "a", "b", "c", "d"}));
    // Removing "0" leaves a, b, c, d, so index 3 is then "d".
    a.Delete(0);
    a.Delete(3);
    a.SetAt(1, "B");
    EXPECT_EQ(Items(a), (QStringList{"a", "B", "c"}));
    EXPECT_EQ(a[2], "c");
    a.DeleteAll();
    EXPECT_EQ(a.Count(), 0);
}

TEST(StringArray, DeletingTheLastStringEmptiesIt) {
    StringArray a = Plain({"only"});
    a.Delete(0);
    EXPECT_EQ(a.Count(), 0);
    // Once the last string is deleted the array counts as empty, so Sorted may be set again.
    a.SetSorted(true);  // allowed again once empty
    EXPECT_TRUE(a.Sorted());
}

TEST(StringArray, SetCountSizesTheStorageButNotTheCount) {
    StringArray a = Plain({"a", "b", "c"});
    a.SetCount(0);
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(Items(a), (QStringList{"a", "", ""}));
    a.SetAt(2, "z");
    a.Add("d");
    EXPECT_EQ(Items(a), (QStringList{"a", "", "z", "d"}));
}

TEST(StringArray, ErrorsCarryTheirNumberTheLibraryTitleAndTheirText) {
    struct Case {
        const char* what;
        std::function<void()> call;
        long number;
        const char* text;
    };
    // Each row holds a call that must throw, with the number, text and source it must carry. Index
    // errors share number 9, and each sorted-array refusal has its own number.
    const Case cases[] = {
        {"Item(Count)", [] { Plain({"a"}).Item(1); }, 9, "Subscript out of range"},
        {"Item(-1)", [] { Plain({"a"}).Item(-1); }, 9, "Subscript out of range"},
        {"Delete on empty", [] { StringArray().Delete(0); }, 9, "Subscript out of range"},
        {"SetAt(Count)", [] { Plain({"a"}).SetAt(1, "x"); }, 9, "Subscript out of range"},
        {"InsertAt(Count + 1)", [] { Plain({"a"}).InsertAt(2, "x"); }, 9, "Subscript out of range"},
        {"SetCount(-1)", [] { Plain({"a"}).SetCount(-1); }, 9, "Subscript out of range"},
        {"InsertAt on sorted", [] { Sorted({"a"}).InsertAt(0, "x"); }, 1040,
         "L'insertion à une position donnée dans un tableau trié n'est pas autorisée."},
        {"SetAt on sorted", [] { Sorted({"a"}).SetAt(0, "x"); }, 1041,
         "L'écriture à une position donnée dans un tableau trié n'est pas autorisée."},
        {"SetCount on sorted", [] { Sorted({"a"}).SetCount(3); }, 1042,
         "Le changement de taille direct d'un tableau de chaines n'est pas autorisé si le tableau est trié."},
        {"Sorted on non-empty", [] { Plain({"a"}).SetSorted(true); }, 1043,
         "La propriété Sorted d'un objet StringArray n'est autorisée que si le tableau est vide."},
    };
    for (const Case& c : cases) {
        // A try block, rather than EXPECT_THROW, lets the test inspect the error's fields. If no
        // error is thrown ADD_FAILURE reports it, and an error of another type escapes and fails
        // the test.
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const LibError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            EXPECT_EQ(e.source(), "OrlanLib21") << c.what;
            EXPECT_EQ(e.description(), c.text) << c.what;
            // what() must return the same text as description().
            EXPECT_STREQ(e.what(), c.text) << c.what;
        }
    }
}

TEST(StringArray, RefusedCallsChangeNothing) {
    StringArray a = Plain({"a", "b"});
    // Each refused call must leave the flag and the items exactly as they were.
    EXPECT_THROW(a.SetSorted(true), LibError);
    EXPECT_FALSE(a.Sorted());
    EXPECT_THROW(a.InsertAt(5, "x"), LibError);
    EXPECT_THROW(a.Delete(2), LibError);
    EXPECT_EQ(Items(a), (QStringList{"a", "b"}));
    StringArray s = Sorted({"b", "a"});
    EXPECT_THROW(s.SetAt(0, "z"), LibError);
    // Resizing a sorted array is refused even for size 0.
    EXPECT_THROW(s.SetCount(0), LibError);
    EXPECT_EQ(Items(s), (QStringList{"a", "b"}));
}

}  // namespace
