/*
 * Turns a text into a signed 64-bit integer digit by digit, with digitValue giving each
 * character's value in the chosen base or -1; the other two functions build on that parse or on a
 * fixed table.
 */
#include "util/number_text.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

int digitValue(char c, int base) {
    const unsigned char u = static_cast<unsigned char>(c);
    int value = -1;
    if (std::isdigit(u))
        value = c - '0';
    else if (std::isxdigit(u))
        value = std::tolower(u) - 'a' + 10;
    // Hex letters get 10 to 15, which base 10 refuses like any other non-digit.
    return value < base ? value : -1;
}

} // namespace

std::optional<std::int64_t> ParseWholeNumber(const std::string& text) {
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos)
        return std::nullopt;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+')
        ++pos;
    int base = 10;
    if (text.compare(pos, 1, "$") == 0) {
        base = 16;
        pos += 1;
    } else if (text.compare(pos, 2, "0x") == 0 || text.compare(pos, 2, "0X") == 0) {
        base = 16;
        pos += 2;
    }
    // A bare sign or prefix, such as "0x" or "-", has no digits and gives no value.
    if (pos >= text.size())
        return std::nullopt;
    // Accumulated as a negative number, so that the smallest 64-bit value still fits.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos], base);
        // Refuses the digit when value * base - digit would fall below the lowest value; for "-12"
        // value goes 0, -1, -12 and the sign then keeps it.
        if (digit < 0 || value < (lowest + digit) / base)
            return std::nullopt;
        value = value * base - digit;
    }
    if (!negative && value == lowest)
        return std::nullopt;
    return negative ? value : -value;
}

bool IsWholeNumber(const std::string& text) {
    return ParseWholeNumber(text).has_value();
}

bool IsValidBitrate(long bitrate) {
    static constexpr long valid[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    return std::find(std::begin(valid), std::end(valid), bitrate) != std::end(valid);
}
