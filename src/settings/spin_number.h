#pragma once

#include <string>

// A numeric entry field with up/down arrows: the entry text as typed, and the spin value,
// an integer within the range. The spin value follows the entry text whenever the text is
// a whole number within the range and keeps its last value otherwise; setting the spin
// value (arrows, loading, reset) sets the entry text to that number. Settings files store
// the spin value; the encoding builder prefers the entry text.
class SpinNumber {
public:
    SpinNumber(int minimum, int maximum, int value);

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    const std::string& text() const { return m_text; }
    int value() const { return m_value; }
    void setText(const std::string& text);
    // A value outside the range ends at the nearest end of the range.
    void setValue(long long value);
    // The entry text when it is a whole number, otherwise the spin value in decimal.
    std::string numberText(bool trimmed) const;

    bool operator==(const SpinNumber& other) const {
        return m_value == other.m_value && m_text == other.m_text;
    }
    bool operator!=(const SpinNumber& other) const { return !(*this == other); }

private:
    int m_minimum;
    int m_maximum;
    int m_value;
    std::string m_text;
};
