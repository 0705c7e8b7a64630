#pragma once

#include "settings/lame_settings.h"

#include <vector>

// Which controls of the settings pages take effect with the current settings. Controls
// whose value would be ignored are greyed; nothing here ever changes a value, so a greyed
// option keeps its check mark and returns to effect when it is enabled again.
namespace LameInterlocks {

struct ControlState {
    const char* control; // name of the control
    bool enabled;
};

// The Expert "Basic" page, by settings type (and bitrate type for custom settings).
std::vector<ControlState> basicPageStates(const LameSettings& settings);
// The Expert "Advanced" page: values that depend on their check box or on another option.
std::vector<ControlState> advancedPageStates(const LameSettings& settings);
// The Simple page: the controls of the target that is not chosen are greyed.
std::vector<ControlState> simplePageStates(const LameSettings& settings);

// All three in the order they are applied: Basic, Advanced, Simple.
std::vector<ControlState> allStates(const LameSettings& settings);

} // namespace LameInterlocks
