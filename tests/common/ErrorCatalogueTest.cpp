/*
 * Tests the error catalogue, a table walked from ErrorCatalogueBegin to ErrorCatalogueEnd and
 * searched with FindError. Each entry must be found by its own number, names must be unique and
 * descriptions non-empty. The ErrNo constants must equal the numbers of the rows their
 * descriptions come from, and numbers without a row must give nullptr.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ErrorCatalogue.h"

namespace {

TEST(ErrorCatalogue, EveryEntryIsFoundByItsNumberAndNamesAreUnique) {
    std::set<std::string> names;
    for (const ErrorEntry* e = ErrorCatalogueBegin(); e != ErrorCatalogueEnd(); ++e) {
        // FindError must return this very entry. If two rows shared a number, the second would
        // fail here, because it cannot return both.
        EXPECT_EQ(FindError(e->number), e) << e->number;
        EXPECT_TRUE(names.insert(e->name).second) << e->name;
        EXPECT_NE(std::string(e->description), "") << e->number;
    }
    EXPECT_GT(names.size(), 40u);
}

TEST(ErrorCatalogue, ConstantsAndDescriptionsComeFromTheSameRow) {
    struct Case {
        long constant;
        long number;
        const char* description;
    };
    const Case cases[] = {
        {ErrNo::Overflow, 6, "Overflow"},
        {ErrNo::DbItemNotFound, 3265, "Item not found in this collection."},
        {ErrNo::PortBusy, 8010, "The hardware is not available (locked by another device)"},
        {ErrNo::SortedSetAt, 1041,
         "L'écriture à une position donnée dans un tableau trié n'est pas autorisée."},
    };
    for (const Case& c : cases) {
        // The constant must equal the row's number, and the description must match exactly,
        // accents included.
        EXPECT_EQ(c.constant, c.number);
        ASSERT_NE(FindError(c.number), nullptr) << c.number;
        EXPECT_STREQ(FindError(c.number)->description, c.description);
    }
}

TEST(ErrorCatalogue, UnknownNumbersAreNotFound) {
    // Zero, a negative number and numbers lying between existing entries all return nullptr.
    for (long number : {0L, 1L, 4L, 3344L, 8003L, 99999L, -6L})
        EXPECT_EQ(FindError(number), nullptr) << number;
}

}  // namespace
