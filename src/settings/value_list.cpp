#include "settings/value_list.h"

#include "i18n/caption_table.h"

// A pick list reads the built-in caption under combo plus index, such as "cbVBRTag2".
std::string ValueList::item(int index) const {
    if (items)
        return items[index];
    return CaptionTable::defaultText(section, combo + std::to_string(index));
}
