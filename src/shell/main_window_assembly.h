#pragma once


#include <memory>

class LangIni;
class MainDialogs;
class OverwriteAnswerer;
class ProgramPaths;
class QueryAnswerer;
class TFormErrors;
class TFormMain;
class TFormProgress;
class TFormQuery;
class UrlOpener;

// The main window as the program runs it, built in one step: the window with its
// services, its start step, then its progress and error-log windows (which open in the
// language the start step chose) and who answers the question before an existing output
// is overwritten. The program and the tests build it the same way.
class MainWindowAssembly {
public:
    struct Services {
        // Opens documents and addresses; none: the desktop's.
        UrlOpener* opener = nullptr;
        // The window's question boxes and pickers; none: Qt's.
        MainDialogs* dialogs = nullptr;
        // Answers the overwrite questions; none: an existing output is kept.
        OverwriteAnswerer* answerer = nullptr;
        // The program's query window asks the overwrite questions (answerer unused).
        bool queryWindow = false;
        // false: the start step is left out, as before the first start of a new
        // installation.
        bool started = true;
    };

    MainWindowAssembly(const ProgramPaths& paths, LangIni& lang);
    MainWindowAssembly(const ProgramPaths& paths, LangIni& lang, const Services& services);
    ~MainWindowAssembly();
    MainWindowAssembly(const MainWindowAssembly&) = delete;
    MainWindowAssembly& operator=(const MainWindowAssembly&) = delete;

    TFormMain& window() { return *m_window; }
    TFormProgress& progress() { return *m_progress; }
    TFormErrors& errors() { return *m_errors; }

private:
    // Ended backwards: the question, the companion windows, then the main window.
    std::unique_ptr<TFormMain> m_window;
    // The companion windows belong to the main window, as its dialogs do.
    std::unique_ptr<TFormProgress> m_progress;
    std::unique_ptr<TFormErrors> m_errors;
    std::unique_ptr<TFormQuery> m_query;
    std::unique_ptr<QueryAnswerer> m_queryAnswerer;
};
