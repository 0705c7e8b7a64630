/*
 * Tests how LameSettingsModel informs its observer when loading or resetting replaces its
 * settings: lameSettingsReplaced comes while bSuspendInitControls is true, then
 * lameSettingsChanged once it is false again. RecordingObserver logs each call with the flag and
 * the encoding parameters at that moment, so tests compare exact sequences. FailingObserver throws
 * from its update to show that the suspension still ends.
 */
#include "settings/lame_settings_model.h"

#include "settings/lame_params.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records what the window would see: each notification with the suspension flag and the
// encoding parameters at that moment.
class RecordingObserver : public LameSettingsObserver {
public:
    // The model is held by reference so each callback can read its suspension flag; the model must
    // outlive the observer's use.
    explicit RecordingObserver(const LameSettingsModel& model) : m_model(model) {}

    // The parameters are taken from the record passed in; with true they carry no file
    // placeholders, as the expected texts show.
    void lameSettingsReplaced(const LameSettings& settings) override {
        events.push_back(std::string("replaced ") +
                         (m_model.bSuspendInitControls() ? "suspended" : "running") + " " +
                         GetEncodingParams(settings, true));
    }
    void lameSettingsChanged() override {
        events.push_back(std::string("changed ") +
                         (m_model.bSuspendInitControls() ? "suspended" : "running"));
    }

    std::vector<std::string> events;

private:
    const LameSettingsModel& m_model;
};

// Exactly two events are expected: the replacement while suspended, with Expert mode and Preset
// index 3 giving "--preset insane", and one change after the suspension has ended.
TEST(LameSettingsModel, LoadSuspendsOnceAndTellsTheWindowOnce) {
    TempFolder folder;
    LameSettingsModel model;
    RecordingObserver observer(model);
    model.setObserver(&observer);
    const std::string path =
        folder.write("p.ini", "[GENERAL]\nMode=Expert\n[EXPERT_BASIC]\nPreset=3\n");
    EXPECT_TRUE(model.LoadLameSettings(path));
    EXPECT_FALSE(model.bSuspendInitControls());
    EXPECT_EQ(model.settings().GENERAL.Mode, ModeChoice::Expert);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"replaced suspended --preset insane", "changed running"}));
}

// No observer is set here, so the model must load and save without one. A missing file still
// succeeds and resets Mode to Simple.
TEST(LameSettingsModel, MissingFileAndFailedSaveLeaveNoSuspension) {
    TempFolder folder;
    LameSettingsModel model;
    model.settings().GENERAL.Mode = ModeChoice::Expert;
    EXPECT_TRUE(model.LoadLameSettings(folder.file("missing.ini")));
    EXPECT_FALSE(model.bSuspendInitControls());
    EXPECT_EQ(model.settings().GENERAL.Mode, ModeChoice::Simple);
    EXPECT_FALSE(model.SaveLameSettings(folder.file("no/folder.ini")));
    EXPECT_TRUE(model.SaveLameSettings(folder.file("saved.ini")));
}

// Reset keeps BitrateType and CLParams as LameSettings::ResetToDefaults does, and Simple mode with
// the default quality yields "-V 2 --vbr-new".
TEST(LameSettingsModel, ResetSwitchesToSimpleAndTellsTheWindowOnce) {
    LameSettingsModel model;
    RecordingObserver observer(model);
    model.setObserver(&observer);
    model.settings().GENERAL.Mode = ModeChoice::Expert;
    model.settings().EXPERT_BASIC.BitrateType = BitrateTypeChoice::ABR;
    model.settings().GENERAL.CLParams = CLParamsChoice::Decoding;
    model.settings().SIMPLE.Quality.setPosition(3);
    model.ResetToDefaults();
    EXPECT_FALSE(model.bSuspendInitControls());
    EXPECT_EQ(model.settings().GENERAL.Mode, ModeChoice::Simple);
    EXPECT_EQ(model.settings().EXPERT_BASIC.BitrateType, BitrateTypeChoice::ABR);
    EXPECT_EQ(model.settings().GENERAL.CLParams, CLParamsChoice::Decoding);
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"replaced suspended -V 2 --vbr-new", "changed running"}));
}

// A window whose control update fails half-way: the suspension must still end.
class FailingObserver : public LameSettingsObserver {
public:
    void lameSettingsReplaced(const LameSettings&) override { throw std::runtime_error("boom"); }
    void lameSettingsChanged() override {}
};

// The exception from lameSettingsReplaced passes out of ResetToDefaults, yet the flag must be
// false afterwards, so the suspension has to be cleared on the unwinding path too.
TEST(LameSettingsModel, SuspensionEndsWhenTheWindowFails) {
    LameSettingsModel model;
    FailingObserver observer;
    model.setObserver(&observer);
    EXPECT_THROW(model.ResetToDefaults(), std::runtime_error);
    EXPECT_FALSE(model.bSuspendInitControls());
}

} // namespace
