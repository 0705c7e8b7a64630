// Renders the main window with each of its pages, at the window's minimum size and its
// standard size, and the tool bar's buttons in each of their states, to PNG files, so the
// layout and the button styles can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen render_main_window <output folder>
// The window keeps its settings in a temporary folder, so nothing of the user's changes.
#include "i18n/lang_ini.h"
#include "shell/about_page.h"
#include "shell/form_main.h"
#include "shell/in_out_page.h"
#include "shell/main_tool_bar.h"
#include "shell/options_page.h"
#include "shell/program_settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// A `Page` is one view to capture: how to reach its widget in a started form, whether Expert mode
// must be switched on first, and which inner Expert tab to select.
struct Page {
    const char* name;
    // A plain function pointer, which captureless lambdas convert to; where a lambda states `->
    // QWidget*`, that makes its return type match this pointer type.
    QWidget* (*page)(TFormMain&);
    bool expert;
    int lameTab; // the Expert page's inner tab, or -1
};

// Each entry yields one PNG per size. The two expert entries return the same widget and differ
// only in the `pcLame` tab they select.
const Page Pages[] = {
    {"in-out", [](TFormMain& f) -> QWidget* { return f.tsInOut; }, false, -1},
    {"simple", [](TFormMain& f) { return f.tsSimple; }, false, -1},
    {"expert-basic", [](TFormMain& f) { return f.tsExpert; }, true, 0},
    {"expert-advanced", [](TFormMain& f) { return f.tsExpert; }, true, 1},
    {"tag", [](TFormMain& f) { return f.tsTag; }, false, -1},
    {"options", [](TFormMain& f) -> QWidget* { return f.tsOptions; }, false, -1},
    {"about", [](TFormMain& f) -> QWidget* { return f.tsAbout; }, false, -1},
};

// Builds a fresh form for every page, so one page's mode switch or tab choice never reaches the
// next. It keeps going after a failed save and returns false if any save failed.
bool renderPages(const ProgramPaths& paths, QSize size, const char* sizeName, const QDir& out) {
    bool saved = true;
    for (const Page& page : Pages) {
        LangIni lang;
        TFormMain form(paths, lang);
        form.start();
        // Expert mode is switched on by triggering the action found by its object name,
        // `actSetExpertMode`.
        if (page.expert)
            form.findChild<QAction*>("actSetExpertMode")->trigger();
        QWidget* shown = page.page(form);
        form.pc->setCurrentWidget(shown);
        if (page.lameTab >= 0)
            form.pcLame->setCurrentIndex(page.lameTab);
        form.resize(size);
        form.show();
        // Lets the resize, show and layout events run before the window is grabbed.
        QApplication::processEvents();
        // For example, the advanced Expert tab at the minimum size is saved as
        // "expert-advanced-minimum.png".
        const QString file = out.filePath(QString("%1-%2.png").arg(page.name, sizeName));
        // The save is called before `&& saved`, so every page is still written after an earlier
        // failure.
        saved = form.grab().save(file) && saved;
        // Prints the size the window actually took beside the page's size, for comparing against
        // the size asked for.
        std::printf("%s: window %dx%d, page %dx%d\n", qPrintable(file), form.width(), form.height(),
                    shown->width(), shown->height());
    }
    return saved;
}

// Each tool-bar button in a row per state: normal, hovered, pressed, focused, disabled.
bool renderToolBarStates(const ProgramPaths& paths, const QDir& out) {
    LangIni lang;
    TFormMain form(paths, lang);
    form.start();
    form.show();
    QApplication::processEvents();
    MainToolBar& bar = *form.pnMenu;
    const TButtonEx* buttons[] = {bar.btnAddFiles,   bar.btnRemoveSelected, bar.btnLoadPreset,
                                  bar.btnSavePreset, bar.btnSwitchMode,     bar.btnEncode2,
                                  bar.btnReencode};
    // `{}` is the default state. Row order matches the labels printed below and the comment above.
    const TButtonEx::State states[] = {{},
                                       {true, false, false, true, false},
                                       {true, true, false, true, false},
                                       {false, false, true, true, false},
                                       {false, false, false, false, false}};
    // The sheet is gap plus each button's width plus a gap wide. Buttons 80 and 100 wide give 4 +
    // 84 + 104 = 192.
    const int gap = 4;
    int width = gap, height = 0;
    for (const TButtonEx* button : buttons) {
        width += button->width() + gap;
        height = std::max(height, button->height());
    }
    const int rows = static_cast<int>(std::size(states));
    // Each of the five rows takes the tallest button plus a gap, plus one leading gap; with a
    // height of 40 that is 5 × 44 + 4 = 224.
    QImage image(width, rows * (height + gap) + gap, QImage::Format_RGB32);
    // Filling with the window colour makes the gaps look like the window behind the buttons.
    image.fill(form.palette().color(QPalette::Window));
    QPainter painter(&image);
    for (int row = 0; row < rows; ++row) {
        int x = gap;
        for (const TButtonEx* button : buttons) {
            // `save` and `restore` keep each `translate` from adding onto the previous one.
            painter.save();
            painter.translate(x, gap + row * (height + gap));
            button->paint(painter, states[row]);
            painter.restore();
            x += button->width() + gap;
        }
    }
    // Painting is ended before the image is saved.
    painter.end();
    const QString file = out.filePath("tool-bar-states.png");
    std::printf("%s: rows normal, hovered, pressed, focused, disabled\n", qPrintable(file));
    return image.save(file);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Output goes to the first argument, or else the current folder; `mkpath` creates it along
    // with any missing parents.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    QDir().mkpath(out.path());
    // The temporary folder and the settings written into it are removed when `home` goes out of
    // scope at the end of `main`.
    QTemporaryDir home;
    const ProgramPaths paths((home.path() + "/brevlin").toStdString(),
                             (home.path() + "/cfg").toStdString());
    // Every size runs through all seven pages; `saved` collects the results, and each render runs
    // even after an earlier failure.
    bool saved = renderPages(paths, QSize(474, 520), "minimum", out);
    saved = renderPages(paths, QSize(617, 675), "standard", out) && saved;
    saved = renderPages(paths,
                        QSize(ProgramSettings::FirstStartWidth, ProgramSettings::FirstStartHeight),
                        "first-start", out) &&
            saved;
    saved = renderToolBarStates(paths, out) && saved;
    // The exit status is 1 if any PNG could not be written.
    return saved ? 0 : 1;
}
