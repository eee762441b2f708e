#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// A growable array of strings, first index 0, optionally kept in ascending case-insensitive order.
// Each user makes its own instances. Errors are raised as LibError: 9 for an index out of range,
// 1040 to 1043 for what a sorted array refuses.
//
// SetCount sizes the storage without changing Count; the indices it cut off read as "" until they are
// written again.
class StringArray {
public:
    int32_t Count() const { return count_; }
    bool Sorted() const { return sorted_; }
    // Allowed only while the array is empty (1043 otherwise, the flag unchanged).
    void SetSorted(bool sorted);

    // Appends; in a sorted array the string goes before the first string that does not compare lower,
    // searching from the end (so before the strings equal to it).
    void Add(const QString& sNewString);
    void Delete(int32_t lIndex);
    void DeleteAll();
    // Refused on a sorted array (1040); lIndex from 0 to Count.
    void InsertAt(int32_t lIndex, const QString& sNewString);
    QString Item(int32_t lIndex) const;
    QString operator[](int32_t lIndex) const { return Item(lIndex); }
    // Refused on a sorted array (1041).
    void SetAt(int32_t lIndex, const QString& sString);
    // Sizes the storage to indices 0 to lIndex; refused on a sorted array (1042), 9 when negative.
    void SetCount(int32_t lIndex);

private:
    void CheckIndex(int32_t lIndex, int32_t limit) const;
    // Makes the storage hold exactly Count strings again (those SetCount cut off come back as "").
    void FitStorage();

    QStringList items_;
    int32_t count_ = 0;
    bool sorted_ = false;
};
