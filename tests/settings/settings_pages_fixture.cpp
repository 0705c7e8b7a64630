/*
 * Binds the four settings widgets to one binder, as the main window holds them. Each helper finds
 * a control by object name across the pages and fails the test instead of touching a greyed
 * control.
 */
#include "settings_pages_fixture.h"

#include <QTest>

SettingsPagesTest::SettingsPagesTest() : binder(model, &simple, &basic, &advanced, &commandLine) {
    binder.setLamePath("/usr/bin/lame");
    model.setObserver(&window);
}

void SettingsPagesTest::resetAll() {
    model.settings() = LameSettings{};
    binder.showSettings();
    binder.InitControls();
}

std::array<QWidget*, 4> SettingsPagesTest::pages() const {
    return {const_cast<SimplePage*>(&simple), const_cast<ExpertBasicPage*>(&basic),
            const_cast<ExpertAdvancedPage*>(&advanced), const_cast<CommandLineView*>(&commandLine)};
}

void SettingsPagesTest::click(const char* name) {
    auto* button = control<QAbstractButton>(name);
    ASSERT_TRUE(button->isEnabled()) << name << " is greyed";
    button->click();
}

void SettingsPagesTest::click(std::initializer_list<const char*> names) {
    for (const char* name : names)
        click(name);
}

void SettingsPagesTest::choose(const char* name, int index) {
    auto* list = control<QComboBox>(name);
    ASSERT_TRUE(list->isEnabled()) << name << " is greyed";
    list->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick, so the
    // emit is needed to reach whatever listens to that signal.
    emit list->activated(index);
}

void SettingsPagesTest::type(const char* name, const QString& text) {
    auto* edit = control<QLineEdit>(name);
    ASSERT_TRUE(edit->isEnabled()) << name << " is greyed";
    // With the old text selected, the typed keys replace it. An empty text is cleared with Delete
    // because keyClicks of nothing would leave the old text in place.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}
