/*
 * kCatalogue expands TAVO_ERROR_CATALOGUE once, giving one entry per X line in the order listed. A
 * static_assert checks at compile time that the numbers strictly increase, which FindError's
 * binary search needs.
 */
#include "ErrorCatalogue.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr ErrorEntry kCatalogue[] = {
#define TAVO_ERROR_ENTRY(number, name, description) {number, #name, description},
    TAVO_ERROR_CATALOGUE(TAVO_ERROR_ENTRY)
#undef TAVO_ERROR_ENTRY
};

// Strictly increasing also rules out duplicates, so the negative BadPrintTarget must stay first.
constexpr bool increasing() {
    for (size_t i = 1; i < std::size(kCatalogue); ++i)
        if (kCatalogue[i - 1].number >= kCatalogue[i].number)
            return false;
    return true;
}
static_assert(increasing(), "the catalogue lists each number once, in increasing order");

}  // namespace

const ErrorEntry* FindError(long number) {
    const ErrorEntry* it = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), number,
                                            [](const ErrorEntry& e, long n) { return e.number < n; });
    // lower_bound finds the first entry not below the number, and the equality test rejects gaps:
    // 4 lands on 5 and gives nullptr.
    return it != std::end(kCatalogue) && it->number == number ? it : nullptr;
}

const ErrorEntry* ErrorCatalogueBegin() {
    return std::begin(kCatalogue);
}

const ErrorEntry* ErrorCatalogueEnd() {
    return std::end(kCatalogue);
}
