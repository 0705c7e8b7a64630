#pragma once

#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "i18n/lang_ini.h"
#include "shell/form_main.h"
#include "shell/main_window_assembly.h"
#include "util/program_paths.h"

#include <string>

// The main window with its progress and error windows as the program builds them, its
// own files in folder, shown on the screen.
class BenchWindows {
public:
    // started: the main window's start step runs first, as for a new installation.
    BenchWindows(const std::string& folder, bool started);

    // Every run overwrites and keeps its rows, with the Options page's choice of
    // simultaneous conversions.
    void runUnattended(int parallelJobs);
    // Converts the selected rows and returns once the run has ended.
    void convertSelected();

    ProgramPaths paths;
    LangIni lang;
    MainWindowAssembly assembly;
    TFormMain& form;
    TFormErrors& errors;
};
