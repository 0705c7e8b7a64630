#pragma once

#include <algorithm>

// An integer within a fixed range, as a slider holds it: a position outside the range
// ends at the nearest end of the range.
class SliderPosition {
public:
    constexpr SliderPosition(int minimum, int maximum, int position)
        : m_minimum(minimum), m_maximum(maximum), m_position(position) {}

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    void setPosition(long long position) {
        m_position = static_cast<int>(std::clamp<long long>(position, m_minimum, m_maximum));
    }

    bool operator==(const SliderPosition& other) const { return m_position == other.m_position; }
    bool operator!=(const SliderPosition& other) const { return !(*this == other); }

private:
    int m_minimum;
    int m_maximum;
    int m_position;
};
