// The titles the window system shows: each window's own title, with nothing appended.
// Only a real window system shows them, so the test runs under an X server (the desktop
// variant of the shell tests) and is skipped elsewhere.
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "shell/form_main.h"
#include "shell/main_window_assembly.h"

#include "i18n/lang_ini.h"
#include "temp_folder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The title the X server holds for the window, read by the standard X property tool.
QString titleShownFor(const QWidget& window) {
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(window.winId()), "-notype", "_NET_WM_NAME"});
    if (!xprop.waitForFinished(10000))
        return {};
    const QString output = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const int quote = output.indexOf('"');
    return quote < 0 ? output : output.mid(quote + 1).chopped(1);
}

TEST(WindowTitlesTest, EveryWindowShowsItsOwnTitleAlone) {
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server";
    TempFolder folder;
    const ProgramPaths paths(folder.file("brevlin"), folder.file("cfg"));
    LangIni lang;
    MainWindowAssembly windows(paths, lang);
    TFormMain& form = windows.window();
    TFormProgress& progress = windows.progress();
    TFormErrors& errors = windows.errors();
    for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&progress),
                            static_cast<QWidget*>(&errors)}) {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    progress.setWindowTitle("Encoding... (1 / 3)");
    for (const auto& [window, title] : {std::pair<QWidget*, QString>{&form, "Brevlin 1.8"},
                                        {&progress, "Encoding... (1 / 3)"},
                                        {&errors, "Errors"}}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return titleShownFor(*window) == title; }, 5000))
            << titleShownFor(*window).toStdString();
    }
}

} // namespace
