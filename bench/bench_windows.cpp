#include "bench_windows.h"

#include "shell/in_out_page.h"
#include "shell/main_actions.h"
#include "shell/options_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>

BenchWindows::BenchWindows(const std::string& folder, bool started)
    : paths(folder + "/brevlin", folder + "/cfg"), form(paths, lang),
      progress(lang, paths.lastOperationFile()), errors(paths, lang) {
    if (started)
        form.start();
    form.setCompanionWindows(&progress, &errors);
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
    if (form.converting())
        conversion.exec();
}
