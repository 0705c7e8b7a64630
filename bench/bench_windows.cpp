/*
 * Builds the program's main window through its assembly, with its files under the given folder,
 * and drives it for benchmarks: runUnattended sets the page controls, and convertSelected triggers
 * the encode action and runs a local event loop until conversionEnded.
 */
#include "bench_windows.h"

#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/options_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>

namespace {

MainWindowAssembly::Services startedOrNot(bool started) {
    MainWindowAssembly::Services services;
    services.started = started;
    return services;
}

} // namespace

BenchWindows::BenchWindows(const std::string& folder, bool started)
    : paths(folder + "/brevlin", folder + "/cfg"), assembly(paths, lang, startedOrNot(started)),
      form(assembly.window()), errors(assembly.errors()) {
    form.show();
}

void BenchWindows::runUnattended(int parallelJobs) {
    form.tsInOut->chOverwrite->setChecked(true);
    form.tsInOut->chRemoveFromList->setChecked(false);
    form.tsOptions->cbParallelJobs->setCurrentIndex(parallelJobs);
}

void BenchWindows::convertSelected() {
    QEventLoop conversion;
    QObject::connect(&form, &TFormMain::conversionEnded, &conversion, &QEventLoop::quit);
    form.actions()->actEncode->trigger();
    // This check covers a run that ended inside trigger(): its conversionEnded came before exec,
    // and that quit would not end a loop started afterwards.
    if (form.converting())
        conversion.exec();
}
