/*
 * Keeps a spin field's typed text and its in-range value in step. setText moves the value only for
 * an accepted number, and setValue always rewrites the text to match the value.
 */
#include "settings/spin_number.h"

#include "util/number_text.h"
#include "util/trim_blanks.h"

#include <algorithm>

SpinNumber::SpinNumber(int minimum, int maximum, int value)
    : m_minimum(minimum), m_maximum(maximum), m_value(value), m_text(std::to_string(value)) {}

void SpinNumber::setText(const std::string& text) {
    m_text = text;
    // Text that is not a whole number, or lies outside the range, is still kept as typed but
    // leaves m_value as it was. With range 0 to 100, "150" keeps the old value.
    const auto number = ParseWholeNumber(text);
    if (number && *number >= m_minimum && *number <= m_maximum)
        m_value = static_cast<int>(*number);
}

void SpinNumber::setValue(long long value) {
    m_value = static_cast<int>(std::clamp<long long>(value, m_minimum, m_maximum));
    m_text = std::to_string(m_value);
}

std::string SpinNumber::numberText(bool trimmed) const {
    const std::string text = trimmed ? TrimBlanks(m_text) : m_text;
    // Text such as "abc" yields the spin value in decimal. Trimming first lets a number with
    // surrounding blanks still count as the entry text.
    return IsWholeNumber(text) ? text : std::to_string(m_value);
}
