#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/lame_settings_model.h"
#include "settings/settings_binder.h"
#include "settings/simple_page.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// The main window's settings pages, shown, with options set so that the command line is
// long and many controls change state.
struct Pages {
    LameSettingsModel model;
    SimplePage simple;
    ExpertBasicPage basic;
    ExpertAdvancedPage advanced;
    CommandLineView commandLine;
    SettingsBinder binder{model, &simple, &basic, &advanced, &commandLine};

    Pages() {
        auto& settings = model.settings();
        settings.GENERAL.Mode = ModeChoice::Expert;
        settings.EXPERT_BASIC.SettingsType = SettingsTypeChoice::Custom;
        settings.EXPERT_ADVANCED.Filters = FiltersChoice::C;
        settings.EXPERT_ADVANCED.UseLFilter = true;
        settings.EXPERT_ADVANCED.LFilterVal = "19.5";
        settings.EXPERT_ADVANCED.UseATHType = true;
        settings.EXPERT_ADVANCED.NsBass = true;
        settings.EXPERT_ADVANCED.NsBassVal = "-4";
        binder.setLamePath("/usr/bin/lame");
        binder.showSettings();
        for (QWidget* page :
             {static_cast<QWidget*>(&simple), static_cast<QWidget*>(&basic),
              static_cast<QWidget*>(&advanced), static_cast<QWidget*>(&commandLine)})
            page->show();
        QApplication::processEvents();
    }
};

// The interlocks with the view refresh, as every settings change runs them.
void BM_InitControls(benchmark::State& state) {
    Pages pages;
    for (auto _ : state)
        pages.binder.InitControls();
}
BENCHMARK(BM_InitControls)->Unit(benchmark::kMicrosecond);

// One keystroke in the additional parameters: the field, the interlocks and the view.
void BM_KeystrokeInUserParams(benchmark::State& state) {
    Pages pages;
    QLineEdit* edit = pages.advanced.edUserParams;
    int stroke = 0;
    for (auto _ : state) {
        const QString text = (++stroke % 2) ? "--quiet" : "--quie";
        edit->setText(text);
        emit edit->textEdited(text);
    }
}
BENCHMARK(BM_KeystrokeInUserParams)->Unit(benchmark::kMicrosecond);

} // namespace
