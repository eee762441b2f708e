#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The central unit's number: its Modbus slave address, as the user chooses it. A value always within
// Min..Max; "no unit chosen yet" is an empty std::optional<UnitNumber>, never 0 or a label's text.
// The link itself reaches numbers up to 64 only and answers higher ones with its own result.
class UnitNumber {
public:
    static constexpr int Min = 1;
    static constexpr int Max = 254;
    // The highest number the link reaches: what the windows offer.
    static constexpr int Reachable = 64;

    // The number, or nothing when it is outside Min..Max.
    static std::optional<UnitNumber> FromInt(long long value);
    // A whole decimal number typed by the user (surrounding blanks allowed, "3.0" accepted as 3), or
    // nothing when the text is not one or is outside Min..Max.
    static std::optional<UnitNumber> Parse(const QString& text);

    int16_t value() const { return value_; }
    QString text() const { return QString::number(value_); }

    friend bool operator==(UnitNumber a, UnitNumber b) { return a.value_ == b.value_; }

private:
    explicit UnitNumber(int16_t value) : value_(value) {}
    int16_t value_;
};
