/*
 * Checks that the buttons of the main, progress and error windows wear the look meant for them. It
 * also checks that tool-bar buttons follow the enabled state and caption of their actions, and
 * that the number entry boxes are right-aligned edit boxes. Each test builds its windows over
 * program paths inside a temporary folder, with a default language. Main-window tests call start
 * before inspecting the form, while the progress and error windows are only constructed.
 */
#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "controls/edit_ex.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "engine/progress_panel.h"
#include "i18n/lang_ini.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_tool_bar.h"
#include "shell/options_page.h"
#include "tagging/tag_page.h"
#include "temp_folder.h"

#include <QAction>
#include <QApplication>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Look = ButtonStyles::Style;

// Which look a button wears, told by comparing it with a fresh button given that look:
// the colours themselves belong to the style table alone.
void expectLook(const TButtonEx* button, Look look) {
    // ASSERT_NE returns only from this helper, so a missing button fails the test while the caller
    // goes on with the next case.
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->objectName().toStdString());
    // A fresh button given the look supplies the expected values, so the test needs no colour
    // constants of its own.
    TButtonEx want;
    ButtonStyles::apply(want, look);
    EXPECT_EQ(button->ColorBorder(), want.ColorBorder());
    EXPECT_EQ(button->ColorBorderOver(), want.ColorBorderOver());
    EXPECT_EQ(button->ColorBorderInactive(), want.ColorBorderInactive());
    EXPECT_EQ(button->ColorBg(), want.ColorBg());
    EXPECT_EQ(button->ColorOver(), want.ColorOver());
    EXPECT_EQ(button->ColorDown(), want.ColorDown());
    // Of the hover and focus fonts only the colour is compared.
    EXPECT_EQ(button->FontOver().color, want.FontOver().color);
    EXPECT_EQ(button->FontFocus().color, want.FontFocus().color);
    EXPECT_EQ(button->PenWidth(), want.PenWidth());
    EXPECT_EQ(button->PenWidthDefault(), want.PenWidthDefault());
    EXPECT_EQ(button->ShowFocusRect(), want.ShowFocusRect());
}

class ButtonStylesInWindows : public ::testing::Test {
protected:
    TempFolder folder;
    LangIni lang;
    // Both the executable and the configuration paths lie inside the temporary folder.
    ProgramPaths paths() const { return ProgramPaths(folder.file("brevlin"), folder.file("cfg")); }
};

TEST_F(ButtonStylesInWindows, MainWindowButtonsWearTheirStyles) {
    TFormMain form(paths(), lang);
    form.start();
    const struct {
        const char* name;
        Look look;
    } cases[] = {
        {"btnAddFiles", Look::FlatToolOnToolBar},
        {"btnRemoveSelected", Look::FlatToolOnToolBar},
        {"btnLoadPreset", Look::FlatToolOnToolBar},
        {"btnSavePreset", Look::FlatToolOnToolBar},
        {"btnLoadFileList", Look::FlatToolOnToolBar},
        {"btnSaveFileList", Look::FlatToolOnToolBar},
        {"btnSwitchMode", Look::FlatToolOnToolBar},
        {"btnEncode2", Look::Encode},
        {"btnReencode", Look::Reencode},
        {"btnMinimizeToTray", Look::FlatTool},
        {"btnBrowseOutDir", Look::Standard},
        {"btnBrowseLameExe", Look::Standard},
        {"btnFN", Look::Standard},
        {"btnSetAssoc", Look::Standard},
        {"btnUnAssoc", Look::Standard},
        {"btnAppDefault", Look::Standard},
        {"btnLameDefault", Look::Standard},
        {"btnDelRegAndGoodbye", Look::Standard},
        {"btnAbort", Look::Standard},
        {"btnAbortA", Look::Standard},
    };
    // Buttons are found by object name, so a renamed button reaches expectLook as a null pointer
    // and fails there.
    for (const auto& each : cases)
        expectLook(form.findChild<TButtonEx*>(each.name), each.look);
    // The members are the same buttons the names find.
    EXPECT_EQ(form.findChild<TButtonEx*>("btnEncode2"), form.pnMenu->btnEncode2);
    EXPECT_EQ(form.findChild<TButtonEx*>("btnMinimizeToTray"), form.btnMinimizeToTray);
    // The looks differ where it shows.
    EXPECT_NE(form.pnMenu->btnEncode2->ColorBorder(), form.pnMenu->btnReencode->ColorBorder());
    EXPECT_NE(form.pnMenu->btnEncode2->ColorBorder(),
              form.findChild<TButtonEx*>("btnBrowseOutDir")->ColorBorder());
}

TEST_F(ButtonStylesInWindows, ProgressAndErrorWindowButtonsWearTheirStyles) {
    TFormProgress progress(lang, folder.file("last_operation.txt"));
    TFormErrors errors(paths(), lang);
    // The progress window's tray button is flat, while its abort buttons and all of the error
    // window's buttons use the standard look.
    expectLook(progress.btnMinimizeToTray, Look::FlatTool);
    for (const TButtonEx* button : {progress.btnAbort, progress.btnAbortA, errors.btnTerminate,
                                    errors.btnSave, errors.btnClear, errors.btnAbort})
        expectLook(button, Look::Standard);
}

TEST_F(ButtonStylesInWindows, ToolBarButtonsFollowTheirCommands) {
    TFormMain form(paths(), lang);
    form.start();
    MainToolBar& bar = *form.pnMenu;
    const struct {
        TButtonEx* button;
        const char* action;
        bool showsCaption;
    } cases[] = {
        {bar.btnAddFiles, "actAddFiles", false},
        {bar.btnRemoveSelected, "actRemoveSelected", false},
        {bar.btnLoadPreset, "actLoadPreset", false},
        {bar.btnSavePreset, "actSavePreset", false},
        {bar.btnSwitchMode, "actSwitchMode", true},
        {bar.btnEncode2, "actEncode", true},
        {bar.btnReencode, "actReencode", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.action);
        QAction* action = form.findChild<QAction*>(each.action);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(each.button->action(), action);
        EXPECT_EQ(each.button->isEnabled(), action->isEnabled());
        // A button that shows a caption carries the action's text. The others show no text, only a
        // glyph, which must be set.
        EXPECT_EQ(each.button->text().isEmpty(), !each.showsCaption);
        if (each.showsCaption)
            EXPECT_EQ(each.button->text(), action->text());
        else
            EXPECT_FALSE(each.button->Glyph().isNull());
        // Flipping the action and then flipping it back shows that the button follows each change,
        // not just the state at start. It also leaves the form as it was for the checks after the
        // loop.
        const bool was = action->isEnabled();
        action->setEnabled(!was);
        EXPECT_EQ(each.button->isEnabled(), !was);
        action->setEnabled(was);
        EXPECT_EQ(each.button->isEnabled(), was);
    }
    // With an empty list there is nothing to encode or remove.
    EXPECT_FALSE(bar.btnEncode2->isEnabled());
    // With the file list empty after start, re-encode and remove are greyed as well as encode.
    EXPECT_FALSE(bar.btnReencode->isEnabled());
    EXPECT_FALSE(bar.btnRemoveSelected->isEnabled());
}

TEST_F(ButtonStylesInWindows, SwitchModeButtonCarriesTheOtherModesCaption) {
    TFormMain form(paths(), lang);
    form.start();
    form.show();
    TButtonEx* button = form.pnMenu->btnSwitchMode;
    // The expected caption depends on the mode the form started in, so the test holds for either
    // saved mode.
    const bool expert = form.isExpertMode();
    EXPECT_EQ(button->text(), expert ? "Switch to Simple Mode" : "Switch to Expert Mode");
    // One click flips the mode, and the caption swaps so that it again names the mode the user is
    // not in.
    button->click();
    EXPECT_NE(form.isExpertMode(), expert);
    EXPECT_EQ(button->text(), expert ? "Switch to Expert Mode" : "Switch to Simple Mode");
    // The hidden list-file buttons stay hidden while their commands change.
    form.findChild<QAction*>("actSaveFileList")->setEnabled(true);
    // Enabling the save-list command does not make its button visible.
    EXPECT_FALSE(form.pnMenu->btnSaveFileList->isVisible());
    EXPECT_FALSE(form.pnMenu->btnLoadFileList->isVisible());
}

TEST_F(ButtonStylesInWindows, NumberBoxesAreRightAlignedEditBoxes) {
    TFormMain form(paths(), lang);
    form.start();
    for (const char* name : {"edAbrBitrate", "edFreeBitstream", "edScale", "edAthLower",
                             "edLFilter", "edHFilterWidth", "edExpZN"}) {
        SCOPED_TRACE(name);
        const auto* box = form.findChild<TEditEx*>(name);
        ASSERT_NE(box, nullptr);
        // Each number box is right-justified, keeps the palette's base colour on entry and does
        // not move focus when Enter is pressed.
        EXPECT_EQ(box->Alignment(), TEditEx::taRightJustify);
        EXPECT_EQ(box->ColorOnEnter(),
                  QApplication::palette().color(QPalette::Active, QPalette::Base));
        EXPECT_FALSE(box->TabOnEnter());
    }
    // Free text stays a plain edit box.
    EXPECT_EQ(form.findChild<TEditEx*>("edUserParams"), nullptr);
}

} // namespace
