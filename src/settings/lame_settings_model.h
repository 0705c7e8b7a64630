#pragma once

#include "settings/lame_settings.h"
#include "settings/lame_settings_observer.h"

#include <string>

// The main window's one LameSettings with the flag that suspends the interlocks while a
// load or a reset changes many fields at once. The window writes each control's change
// into settings() and runs its interlocks unless bSuspendInitControls() is set.
class LameSettingsModel {
public:
    LameSettings& settings() { return m_settings; }
    const LameSettings& settings() const { return m_settings; }
    bool bSuspendInitControls() const { return m_bSuspendInitControls; }
    // The observer is told of every load and reset; it is not owned.
    void setObserver(LameSettingsObserver* observer) { m_observer = observer; }

    // Loads a settings file (see LoadLameSettings in lame_settings_file.h); the mode read
    // is settings().GENERAL.Mode. The flag is never left set.
    bool LoadLameSettings(const std::string& path);
    bool SaveLameSettings(const std::string& path) const;
    // "LAME default settings...", after the user agreed.
    void ResetToDefaults();

private:
    template <class Change> void replaceAll(Change&& change);

    LameSettings m_settings;
    bool m_bSuspendInitControls = false;
    LameSettingsObserver* m_observer = nullptr;
};
