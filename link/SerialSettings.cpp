/*
 * Parses "speed,parity,data bits,stop bits" into SerialSettings: splitFields cuts the text at
 * commas and drops whitespace, wholeNumber reads each numeric field whole, and any malformed or
 * out-of-range part raises InvalidSettings with the full text in the detail.
 */
#include "SerialSettings.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "SerialPortError.h"

namespace {

std::vector<std::string> splitFields(const std::string& text) {
    // Starts with one empty field, so "" gives one empty field and a trailing comma gives an empty
    // last field; both are rejected later.
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == ',')
            fields.emplace_back();
        else if (!std::isspace(static_cast<unsigned char>(c)))
            fields.back() += c;
    }
    return fields;
}

[[noreturn]] void invalid(const std::string& text) {
    SerialPortError::Raise(SerialPortError::InvalidSettings, "settings \"" + text + "\"");
}

int wholeNumber(const std::string& field, const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Rejects empty fields, values too large for int, and trailing characters such as "8x".
    if (field.empty() || ec != std::errc() || end != field.data() + field.size())
        invalid(text);
    return value;
}

}  // namespace

SerialSettings SerialSettings::Parse(const std::string& text) {
    const std::vector<std::string> fields = splitFields(text);
    if (fields.size() != 4 || fields[1].size() != 1)
        invalid(text);
    SerialSettings s;
    s.speed = wholeNumber(fields[0], text);
    s.parity = static_cast<char>(std::tolower(static_cast<unsigned char>(fields[1][0])));
    s.dataBits = wholeNumber(fields[2], text);
    s.stopBits = wholeNumber(fields[3], text);
    const bool parityOk = std::string("neoms").find(s.parity) != std::string::npos;
    if (s.speed <= 0 || !parityOk || s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2))
        invalid(text);
    return s;
}
