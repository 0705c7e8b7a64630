/*
 * Runs loads and resets of the window's one LameSettings record through replaceAll. It raises the
 * suspension flag while the change and the observer's lameSettingsReplaced run, then lowers it and
 * calls lameSettingsChanged, so the interlocks run once on the final record.
 */
#include "settings/lame_settings_model.h"

#include "settings/lame_settings_file.h"

namespace {

// Clears the suspension however the change ends.
class SuspendInitControls {
public:
    explicit SuspendInitControls(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SuspendInitControls() { m_flag = false; }
    SuspendInitControls(const SuspendInitControls&) = delete;
    SuspendInitControls& operator=(const SuspendInitControls&) = delete;

private:
    bool& m_flag;
};

} // namespace

template <class Change> void LameSettingsModel::replaceAll(Change&& change) {
    {
        // The inner block ends this guard before lameSettingsChanged, so the interlocks see the
        // flag cleared; if change or the observer throws, the guard's destructor still clears it.
        const SuspendInitControls suspended(m_bSuspendInitControls);
        change();
        if (m_observer)
            m_observer->lameSettingsReplaced(m_settings);
    }
    if (m_observer)
        m_observer->lameSettingsChanged();
}

bool LameSettingsModel::LoadLameSettings(const std::string& path) {
    bool complete = false;
    // Also after a failed read the window shows what the record now holds.
    replaceAll([&] { complete = ::LoadLameSettings(path, m_settings); });
    return complete;
}

bool LameSettingsModel::SaveLameSettings(const std::string& path) const {
    return ::SaveLameSettings(path, m_settings);
}

void LameSettingsModel::ResetToDefaults() {
    replaceAll([this] { m_settings.ResetToDefaults(); });
}
