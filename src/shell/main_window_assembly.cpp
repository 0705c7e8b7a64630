/*
 * Builds the main window and its companions in a fixed order. The optional services go onto the
 * window first, then the start step runs if asked for. The progress and error windows are then
 * created with the main window as parent and handed to it, and last the overwrite answerer is
 * chosen.
 */
#include "shell/main_window_assembly.h"

#include "app/form_query.h"
#include "app/query_answerer.h"
#include "engine/form_errors.h"
#include "engine/form_progress.h"
#include "shell/form_main.h"

// Uses default Services: the start step runs, no query window is built and no answerer is set.
MainWindowAssembly::MainWindowAssembly(const ProgramPaths& paths, LangIni& lang)
    : MainWindowAssembly(paths, lang, Services{}) {}

MainWindowAssembly::MainWindowAssembly(const ProgramPaths& paths, LangIni& lang,
                                       const Services& services)
    : m_window(std::make_unique<TFormMain>(paths, lang)) {
    TFormMain& window = *m_window;
    if (services.opener)
        window.setUrlOpener(services.opener);
    if (services.dialogs)
        window.setDialogs(services.dialogs);
    // The main window loads the program settings, the last run's LAME settings and the
    // language file; the other windows come after it and show that language.
    if (services.started)
        window.start();
    m_progress =
        std::make_unique<TFormProgress>(lang, paths.lastOperationFile(), &window);
    m_errors = std::make_unique<TFormErrors>(paths, lang, &window);
    window.setCompanionWindows(m_progress.get(), m_errors.get());
    // With queryWindow set, services.answerer is ignored. The answerer built here wraps the query
    // window and lives exactly as long as this object.
    if (services.queryWindow) {
        m_query = std::make_unique<TFormQuery>(lang, &window);
        m_queryAnswerer = std::make_unique<QueryAnswerer>(*m_query);
        window.setOverwriteAnswerer(m_queryAnswerer.get());
    } else {
        window.setOverwriteAnswerer(services.answerer);
    }
}

MainWindowAssembly::~MainWindowAssembly() = default;
