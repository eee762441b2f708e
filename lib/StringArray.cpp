/*
 * Keeps strings in a QStringList whose size may differ from count_ after SetCount. Each edit first
 * fits the list back to count_, so list indices and the logical count agree before the change.
 */
#include "StringArray.h"

#include "LibError.h"

namespace {

bool Lower(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

}  // namespace

void StringArray::CheckIndex(int32_t lIndex, int32_t limit) const {
    if (lIndex < 0 || lIndex >= limit)
        throw LibError(ErrNo::SubscriptOutOfRange);
}

void StringArray::FitStorage() {
    items_.resize(count_);
}

void StringArray::SetSorted(bool sorted) {
    if (count_ > 0)
        throw LibError(ErrNo::SortedOnlyWhenEmpty);
    sorted_ = sorted;
}

void StringArray::Add(const QString& sNewString) {
    FitStorage();
    qsizetype at = items_.size();
    if (sorted_) {
        while (at > 0 && !Lower(items_[at - 1], sNewString)) --at;
    }
    items_.insert(at, sNewString);
    ++count_;
}

void StringArray::Delete(int32_t lIndex) {
    CheckIndex(lIndex, count_);
    FitStorage();
    items_.removeAt(lIndex);
    --count_;
    if (count_ == 0)
        items_ = QStringList();
}

void StringArray::DeleteAll() {
    items_ = QStringList();
    count_ = 0;
}

void StringArray::InsertAt(int32_t lIndex, const QString& sNewString) {
    if (sorted_)
        throw LibError(ErrNo::SortedInsertAt);
    CheckIndex(lIndex, count_ + 1);
    FitStorage();
    items_.insert(lIndex, sNewString);
    ++count_;
}

QString StringArray::Item(int32_t lIndex) const {
    CheckIndex(lIndex, count_);
    // When SetCount has cut the storage short, an index still below Count gives a null string.
    return lIndex < items_.size() ? items_[lIndex] : QString();
}

void StringArray::SetAt(int32_t lIndex, const QString& sString) {
    if (sorted_)
        throw LibError(ErrNo::SortedSetAt);
    CheckIndex(lIndex, count_);
    // Only an index past the storage needs the refit; otherwise the write goes straight into the
    // list.
    if (lIndex >= items_.size())
        FitStorage();
    items_[lIndex] = sString;
}

void StringArray::SetCount(int32_t lIndex) {
    if (sorted_)
        throw LibError(ErrNo::SortedSetCount);
    if (lIndex < 0)
        throw LibError(ErrNo::SubscriptOutOfRange);
    items_.resize(qsizetype(lIndex) + 1);
}
