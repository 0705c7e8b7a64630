#pragma once

#include "settings/value_list.h"

#include <string>

// A zero-based choice from a fixed value list. An index outside the list (a damaged
// settings file, a drop-down list without a selection) falls back to the field's default,
// so no builder ever writes "-q -1" or an empty "--resample".
class ListIndex {
public:
    constexpr ListIndex(const ValueList& list, int defaultIndex)
        : m_list(&list), m_default(defaultIndex), m_index(defaultIndex) {}

    const ValueList& list() const { return *m_list; }
    int defaultIndex() const { return m_default; }
    int index() const { return m_index; }
    void setIndex(long long index) {
        m_index = index >= 0 && index < m_list->count ? static_cast<int>(index) : m_default;
    }
    // The built-in text of the chosen item.
    std::string text() const { return m_list->item(m_index); }
    std::string firstCharacter() const { return text().substr(0, 1); }

    bool operator==(const ListIndex& other) const { return m_index == other.m_index; }
    bool operator!=(const ListIndex& other) const { return !(*this == other); }

private:
    const ValueList* m_list;
    int m_default;
    int m_index;
};
