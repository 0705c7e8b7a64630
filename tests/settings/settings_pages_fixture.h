#pragma once

#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/settings_binder.h"
#include "settings/simple_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// What the main window does when the model replaces the settings: note the mode read
// (the window switches tabs by it) and pass both notifications on to the binder.
class WindowStandIn : public LameSettingsObserver {
public:
    explicit WindowStandIn(SettingsBinder& binder) : m_binder(binder) {}
    void lameSettingsReplaced(const LameSettings& settings) override {
        modes.push_back(settings.GENERAL.Mode);
        if (whileReplacing)
            whileReplacing();
        m_binder.lameSettingsReplaced(settings);
    }
    void lameSettingsChanged() override { m_binder.lameSettingsChanged(); }

    std::vector<ModeChoice> modes;
    std::function<void()> whileReplacing;

private:
    SettingsBinder& m_binder;
};

// The four settings widgets bound to one binder, as the main window holds them, with the
// user's ways of changing a control.
class SettingsPagesTest : public ::testing::Test {
protected:
    SettingsPagesTest();

    template <class Widget> Widget* control(const char* name) const {
        for (QWidget* page : pages()) {
            if (page->objectName() == QLatin1String(name))
                if (auto* widget = qobject_cast<Widget*>(page))
                    return widget;
            if (auto* widget = page->findChild<Widget*>(QString::fromLatin1(name)))
                return widget;
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }

    bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }
    // A mouse click on an enabled button, as the user makes it.
    void click(const char* name);
    void click(std::initializer_list<const char*> names);
    // Picks an item of a drop-down list.
    void choose(const char* name, int index);
    // Replaces the text of an entry field by typing.
    void type(const char* name, const QString& text);
    QString view() const { return commandLine.meCommandLine->toPlainText(); }
    const LameSettings& settings() const { return binder.settings(); }
    // Every field back to its built-in default, shown at once.
    void resetAll();

    std::array<QWidget*, 4> pages() const;

    LameSettingsModel model;
    SimplePage simple;
    ExpertBasicPage basic;
    ExpertAdvancedPage advanced;
    CommandLineView commandLine;
    SettingsBinder binder;
    WindowStandIn window{binder};
};
