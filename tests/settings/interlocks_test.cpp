/*
 * Table-driven tests of which controls the settings rules grey on the Basic, Advanced and Simple
 * pages, plus the exclusive choices and the rule that one VBR limit stays on. Each test clicks
 * widgets through the fixture and reads enabled() and settings(). basicTable gives the expected
 * state of each control for each settings type, and advancedRows feeds the parametrised
 * AdvancedInterlocks test one row at a time. Further checks cover the existence of every control
 * that LameInterlocks::allStates names and the signals InitControls emits, including during a
 * reset.
 */
#include "settings_pages_fixture.h"

#include "settings/lame_interlocks.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>

#include <functional>
#include <vector>

namespace {

// The Basic page by settings type. Columns: Preset, free bitstream, custom CBR, custom
// ABR, custom VBR. 'E' enabled, 'D' greyed, 'q' enabled when "VBR quality :" is checked,
// 'm' enabled when "Use Min / Max bitrate" is checked.
struct BasicRow {
    // Controls in one row share one expected state per column.
    std::vector<const char*> controls;
    // Five characters, one per column, indexed by BasicColumn::index.
    const char* states;
};

const std::vector<BasicRow>& basicTable() {
    // A function-local static, built on the first call and shared by later calls.
    static const std::vector<BasicRow> rows = {
        {{"lblPreset", "cbPresets"}, "EDDDD"},
        {{"lblFBBitrate", "edFreeBitstream", "udFreeBitstream"}, "DEDDD"},
        {{"rbVbr", "rbAbr", "rbCbr"}, "DDEEE"},
        {{"lblCbrBitrate", "cbCbrBitrate"}, "DDEDD"},
        {{"lblAbrBitrate", "edAbrBitrate", "udAbrBitrate"}, "DDDED"},
        {{"chVbrQuality", "chVbrMinMax"}, "DDDDE"},
        {{"cbVbrQuality"}, "DDDDq"},
        {{"cbVbrMinBitrate", "cbVbrMaxBitrate"}, "DDDDm"},
        {{"chEnforceMinBitrate"}, "DDDDm"},
        {{"gbVBRParams", "cbVbrTag", "cbVbrAlgorithm"}, "EDDEE"},
        // Always enabled: the settings types, channel mode and algorithm quality.
        {{"rbLamePresets", "rbLameCustom", "rbFreeBitstream", "gbChannelMode", "rbMono",
          "cbAlgorithmQuality", "lblVBRMin", "lblVBRMax"},
         "EEEEE"},
    };
    return rows;
}

struct BasicColumn {
    const char* name;
    // Several columns share index 4 and differ only in the two VBR checkboxes.
    int index; // column of the table
    std::vector<const char*> clicks;
    // Checked against UseVBRQuality and also used to resolve 'q' states; vbrMinMax does the same
    // for UseVBRMinMax and 'm'.
    bool vbrQuality; // what "VBR quality :" shows after the clicks
    bool vbrMinMax;
};

// For the "Custom VBR min/max" column (index 4, quality off, min/max on), the cbVbrQuality row
// "DDDDq" gives 'q' and so greyed, and cbVbrMinBitrate gives 'm' and so enabled.
TEST_F(SettingsPagesTest, BasicPageFollowsTheSettingsTypeTable) {
    // In "Custom VBR min/max", chVbrMinMax is clicked before chVbrQuality because unchecking
    // quality is undone while it is the only VBR limit.
    const BasicColumn columns[] = {
        {"Preset", 0, {"rbLameCustom", "rbLamePresets"}, true, false},
        {"FB", 1, {"rbFreeBitstream"}, true, false},
        {"Custom CBR", 2, {"rbLameCustom", "rbCbr"}, true, false},
        {"Custom ABR", 3, {"rbLameCustom", "rbAbr"}, true, false},
        {"Custom VBR", 4, {"rbLameCustom", "rbVbr"}, true, false},
        {"Custom VBR min/max",
         4,
         {"rbLameCustom", "rbVbr", "chVbrMinMax", "chVbrQuality"},
         false,
         true},
        {"Custom VBR both", 4, {"rbLameCustom", "rbVbr", "chVbrMinMax"}, true, true},
    };
    for (const auto& column : columns) {
        resetAll();
        for (const char* name : column.clicks)
            click(name);
        const int index = column.index;
        // ASSERT ends the whole test, so a wrong flag stops the later columns from being checked
        // against a mismatched table.
        ASSERT_EQ(settings().EXPERT_BASIC.UseVBRQuality, column.vbrQuality) << column.name;
        ASSERT_EQ(settings().EXPERT_BASIC.UseVBRMinMax, column.vbrMinMax) << column.name;
        for (const auto& row : basicTable()) {
            const char state = row.states[index];
            // 'D' and any other letter whose condition is off mean greyed.
            const bool expected = state == 'E' || (state == 'q' && column.vbrQuality) ||
                                  (state == 'm' && column.vbrMinMax);
            for (const char* name : row.controls)
                EXPECT_EQ(enabled(name), expected) << name << " with " << column.name;
        }
    }
}

// The Advanced page: each row names controls, whether they are enabled with the default
// settings, the clicks that change that, and the state after them; then further clicks
// and the final state (for the rules that also follow another control).
struct AdvancedRow {
    std::vector<const char*> controls;
    // The state with the fixture's default settings, before any click.
    bool atStart;
    std::vector<const char*> clicks;
    bool afterClicks;
    // Empty when the rule has no third step; the test then ends after the second check.
    std::vector<const char*> moreClicks;
    bool atEnd;
};

class AdvancedInterlocks : public SettingsPagesTest,
                           public ::testing::WithParamInterface<AdvancedRow> {};

// Google Test builds a new fixture for each parameter, so each row starts from default settings
// without resetAll.
TEST_P(AdvancedInterlocks, FollowTheirCondition) {
    const AdvancedRow& row = GetParam();
    for (const char* name : row.controls)
        EXPECT_EQ(enabled(name), row.atStart) << name << " at start";
    for (const char* name : row.clicks)
        click(name);
    for (const char* name : row.controls)
        EXPECT_EQ(enabled(name), row.afterClicks) << name << " after the clicks";
    if (row.moreClicks.empty())
        return;
    for (const char* name : row.moreClicks)
        click(name);
    for (const char* name : row.controls)
        EXPECT_EQ(enabled(name), row.atEnd) << name << " at the end";
}

// For example, edHFilter is greyed at start, enabled after custom filters and its checkbox, and
// greyed again when a second click unchecks chHFilter. chOutputFrequency stays enabled through
// disabling filters and raw input.
const AdvancedRow advancedRows[] = {
    {{"chLFilter", "chLFilterWidth", "chHFilter", "chHFilterWidth"},
     false,
     {"rbFiltersCustom"},
     true,
     {"rbFiltersDisable"},
     false},
    {{"edLFilter"}, false, {"rbFiltersCustom", "chLFilter"}, true, {"rbFiltersDefault"}, false},
    {{"edLFilterWidth"},
     false,
     {"rbFiltersCustom", "chLFilterWidth"},
     true,
     {"rbFiltersDisable"},
     false},
    {{"edHFilter"}, false, {"rbFiltersCustom", "chHFilter"}, true, {"chHFilter"}, false},
    {{"edHFilterWidth"},
     false,
     {"rbFiltersCustom", "chHFilterWidth"},
     true,
     {"rbFiltersDefault"},
     false},
    {{"chOutputFrequency", "chSwapBytes"}, true, {"rbFiltersDisable", "chRaw"}, true, {}, true},
    {{"cbOutputFrequency"}, false, {"chOutputFrequency"}, true, {"chOutputFrequency"}, false},
    {{"cbDeEmphasis"}, false, {"chDeEmphasis"}, true, {}, true},
    {{"cbInputFrequency", "cbInputBitwidth", "chDownmix"},
     false,
     {"chRaw"},
     true,
     {"chRaw"},
     false},
    {{"edScale"}, false, {"chScale"}, true, {}, true},
    {{"edScaleL"}, false, {"chScaleL"}, true, {}, true},
    {{"edScaleR"}, false, {"chScaleR"}, true, {}, true},
    {{"chAthShort", "chAthOnly", "chAthType", "chAthLower", "chAthAAType", "chAthAASensitivity"},
     true,
     {"chAthDisable"},
     false,
     {"chAthDisable"},
     true},
    {{"cbAthType"}, false, {"chAthType"}, true, {"chAthDisable"}, false},
    {{"edAthLower", "udAthLower"}, false, {"chAthLower"}, true, {"chAthDisable"}, false},
    {{"cbAthAAType"}, false, {"chAthAAType"}, true, {"chAthDisable"}, false},
    {{"edAthAASensitivity", "udAthAASensitivity"},
     false,
     {"chAthAASensitivity"},
     true,
     {"chAthDisable"},
     false},
    {{"cbSubstep"}, false, {"chSubstep"}, true, {}, true},
    {{"chPsyUseShort", "chPsyOnlyShort"}, true, {"chPsyNoShort"}, false, {"chPsyNoShort"}, true},
    {{"edMSTuning"}, false, {"chMSTuning"}, true, {}, true},
    {{"edNsBass"}, false, {"chNsBass"}, true, {}, true},
    {{"edNsAlto"}, false, {"chNsAlto"}, true, {}, true},
    {{"edNsTreble"}, false, {"chNsTreble"}, true, {}, true},
    {{"edNsSfb21"}, false, {"chNsSfb21"}, true, {}, true},
    {{"edShortBlockThresholdX", "edShortBlockThresholdY"},
     false,
     {"chShortBlockThreshold"},
     true,
     {},
     true},
    {{"edInterChannel"}, false, {"chInterChannel"}, true, {}, true},
    {{"edExpXN", "edExpXM"}, false, {"chExpX"}, true, {}, true},
    {{"edExpZN"}, false, {"chExpZ"}, true, {}, true},
    // Not part of any rule: "Only use parameters below" greys nothing.
    {{"edUserParams", "chUseOnlyUserParams", "chCrc", "cbPriority", "rbRGAccurate"},
     true,
     {"chUseOnlyUserParams"},
     true,
     {},
     true},
};

INSTANTIATE_TEST_SUITE_P(Table, AdvancedInterlocks, ::testing::ValuesIn(advancedRows));

// The Simple page by target.
TEST_F(SettingsPagesTest, SimplePageGreysTheTargetNotChosen) {
    const char* const bitrateControls[] = {"tbSimpleBitrate", "lblSimpleBitrate",
                                           "lblSimpleBitrateValue", "gbSimpleBitrate",
                                           "chSimpleCbr"};
    const char* const qualityControls[] = {"tbSimpleQuality",       "cbSimpleVbrAlgorithm",
                                           "lblSimpleQuality",      "lblSimpleQualityValue",
                                           "lblSimpleVbrAlgorithm", "gbSimpleQuality"};
    const char* const alwaysEnabled[] = {"cbSimpleAlgorithm", "rbSimpleBitrate", "rbSimpleQuality",
                                         "chSimpleMono"};
    // The final false checks that switching back to quality restores the first state.
    for (bool bitrateTarget : {false, true, false}) {
        click(bitrateTarget ? "rbSimpleBitrate" : "rbSimpleQuality");
        for (const char* name : bitrateControls)
            EXPECT_EQ(enabled(name), bitrateTarget) << name;
        for (const char* name : qualityControls)
            EXPECT_EQ(enabled(name), !bitrateTarget) << name;
        for (const char* name : alwaysEnabled)
            EXPECT_TRUE(enabled(name)) << name;
    }
}

TEST_F(SettingsPagesTest, EveryControlOfTheRulesExists) {
    // Every control named by the rules for the current settings must be found by name.
    for (const auto& state : LameInterlocks::allStates(settings()))
        EXPECT_NE(control<QWidget>(state.control), nullptr) << state.control;
}

// Custom CBR greys all VBR options. ABR brings back the tag and algorithm but not the quality and
// minimum-bitrate options.
TEST_F(SettingsPagesTest, CustomCbrGreysEveryVbrOptionAndAbrBringsBackTheExtras) {
    click({"rbLameCustom", "rbCbr"});
    for (const char* name :
         {"chVbrQuality", "cbVbrQuality", "chVbrMinMax", "cbVbrMinBitrate", "cbVbrMaxBitrate",
          "chEnforceMinBitrate", "cbVbrTag", "cbVbrAlgorithm"})
        EXPECT_FALSE(enabled(name)) << name;
    click("rbAbr");
    EXPECT_TRUE(enabled("cbVbrTag"));
    EXPECT_TRUE(enabled("cbVbrAlgorithm"));
    EXPECT_FALSE(enabled("chVbrQuality"));
    EXPECT_FALSE(enabled("chEnforceMinBitrate"));
}

// A click that would uncheck the only VBR limit leaves it checked. With min/max also on, quality
// can be unchecked, and min/max then becomes the one that stays. The view then shows the min/max
// bitrates.
TEST_F(SettingsPagesTest, OneVbrLimitStaysOn) {
    binder.setMode(ModeChoice::Expert);
    click({"rbLameCustom", "rbVbr"});
    auto* quality = control<QCheckBox>("chVbrQuality");
    click("chVbrQuality");
    EXPECT_TRUE(quality->isChecked());
    EXPECT_TRUE(settings().EXPERT_BASIC.UseVBRQuality);
    // With min/max on, the quality may go; then min/max is the one that stays.
    click({"chVbrMinMax", "chVbrQuality"});
    EXPECT_FALSE(settings().EXPERT_BASIC.UseVBRQuality);
    click("chVbrMinMax");
    EXPECT_TRUE(control<QCheckBox>("chVbrMinMax")->isChecked());
    EXPECT_TRUE(settings().EXPERT_BASIC.UseVBRMinMax);
    EXPECT_TRUE(view().contains(" -b128 -B256")) << view().toStdString();
}

// The three settings-type buttons lie in different panels but still exclude one another.
TEST_F(SettingsPagesTest, SettingsTypesExcludeOneAnotherAcrossPanels) {
    auto checked = [this](const char* name) { return control<QRadioButton>(name)->isChecked(); };
    click("rbFreeBitstream");
    EXPECT_TRUE(checked("rbFreeBitstream"));
    EXPECT_FALSE(checked("rbLamePresets"));
    EXPECT_FALSE(checked("rbLameCustom"));
    EXPECT_EQ(settings().EXPERT_BASIC.SettingsType, SettingsTypeChoice::FB);
    // A second click on the selected button keeps it selected.
    click("rbFreeBitstream");
    EXPECT_TRUE(checked("rbFreeBitstream"));
    click("rbLameCustom");
    EXPECT_TRUE(checked("rbLameCustom"));
    EXPECT_FALSE(checked("rbFreeBitstream"));
    EXPECT_EQ(settings().EXPERT_BASIC.SettingsType, SettingsTypeChoice::Custom);
}

// The handler acts only when the sender is rbLameCustom; another widget or null changes neither
// settings nor buttons.
TEST_F(SettingsPagesTest, ClickHandlerIgnoresOtherSenders) {
    const LameSettings before = settings();
    binder.rbLameCustomClick(control<QWidget>("rbVbr"));
    binder.rbLameCustomClick(nullptr);
    EXPECT_EQ(settings(), before);
    EXPECT_TRUE(control<QRadioButton>("rbLamePresets")->isChecked());
}

// UseShort and OnlyShort exclude each other in both the control and the setting. NoShort checks
// UseShort and greys it.
TEST_F(SettingsPagesTest, ShortBlockOptionsExcludeOneAnotherAndNoShortOnlyGreys) {
    auto checked = [this](const char* name) { return control<QCheckBox>(name)->isChecked(); };
    click("chPsyUseShort");
    click("chPsyOnlyShort");
    EXPECT_FALSE(checked("chPsyUseShort"));
    EXPECT_FALSE(settings().EXPERT_ADVANCED.UseShort);
    click("chPsyUseShort");
    EXPECT_FALSE(checked("chPsyOnlyShort"));
    EXPECT_FALSE(settings().EXPERT_ADVANCED.OnlyShort);
    click("chPsyNoShort");
    EXPECT_TRUE(checked("chPsyUseShort"));
    EXPECT_FALSE(enabled("chPsyUseShort"));
    EXPECT_TRUE(settings().EXPERT_ADVANCED.UseShort);
}

// Disabling ATH greys the type option but keeps it checked and stored; the view drops "--athtype"
// for "--noath". Enabling ATH again brings "--athtype 2" back.
TEST_F(SettingsPagesTest, GreyingKeepsValues) {
    click({"chAthType", "chAthDisable"});
    EXPECT_TRUE(control<QCheckBox>("chAthType")->isChecked());
    EXPECT_TRUE(settings().EXPERT_ADVANCED.UseATHType);
    binder.setMode(ModeChoice::Expert);
    EXPECT_TRUE(view().contains("--noath")) << view().toStdString();
    EXPECT_FALSE(view().contains("--athtype")) << view().toStdString();
    click("chAthDisable");
    EXPECT_TRUE(enabled("cbAthType"));
    EXPECT_TRUE(view().contains("--athtype 2")) << view().toStdString();
}

// A plain InitControls emits each signal once. A nested InitControls during ResetToDefaults adds
// two starts but only one call each of otherPagesInterlocks and commandLineRefreshed, so one of
// the two runs stops after its first step.
TEST_F(SettingsPagesTest, OtherPagesJoinTheInterlocksUnlessSuspended) {
    QSignalSpy started(&binder, &SettingsBinder::initControlsStarted);
    QSignalSpy others(&binder, &SettingsBinder::otherPagesInterlocks);
    QSignalSpy refreshed(&binder, &SettingsBinder::commandLineRefreshed);
    binder.InitControls();
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(others.count(), 1);
    EXPECT_EQ(refreshed.count(), 1);
    // While a reset runs, an interlock run does its first step only.
    window.whileReplacing = [this] { binder.InitControls(); };
    model.ResetToDefaults();
    EXPECT_EQ(started.count(), 3);
    EXPECT_EQ(others.count(), 2);
    EXPECT_EQ(refreshed.count(), 2);
}

} // namespace
