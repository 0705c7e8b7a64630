#include "settings/lame_settings.h"

#include "settings/lame_settings_fields.h"

void LameSettings::ResetToDefaults() {
    // The defaults live in the member initialisers only; the two fields the reset
    // leaves alone are carried over.
    LameSettings defaults;
    defaults.EXPERT_BASIC.BitrateType = EXPERT_BASIC.BitrateType;
    defaults.GENERAL.CLParams = GENERAL.CLParams;
    *this = defaults;
}

bool LameSettings::operator==(const LameSettings& other) const {
    bool equal = true;
    forEachLameField([&equal](const LameFieldKey&, const auto& mine,
                              const auto& theirs) { equal = equal && mine == theirs; },
                     *this, other);
    return equal;
}
