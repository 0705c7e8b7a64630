#pragma once

#include "settings/lame_settings.h"

// What the main window learns from LameSettingsModel when a load or a reset replaces the
// whole record.
class LameSettingsObserver {
public:
    virtual ~LameSettingsObserver() = default;
    // The record was replaced. bSuspendInitControls is set while this runs: show every
    // field in its control and the tab of settings.GENERAL.Mode; the change events this
    // raises find the interlocks suspended.
    virtual void lameSettingsReplaced(const LameSettings& settings) = 0;
    // Called once after each load or reset, with the suspension lifted: run the
    // interlocks (which refresh the command-line view).
    virtual void lameSettingsChanged() = 0;
};
