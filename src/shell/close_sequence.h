#pragma once

#include <QObject>

#include <optional>
#include <string>

class ConversionCommands;
class QCloseEvent;
class QuitSignals;
class TFormMain;

// How the main window closes and the program ends: the close sequence (the last LAME
// settings, the program settings, the error log) when the window closes, requests from
// the system to quit, and an end without the close sequence. A request during a
// conversion aborts it and is carried out once it has ended.
class CloseSequence : public QObject {
    Q_OBJECT
public:
    CloseSequence(TFormMain& window, ConversionCommands& conversion);

    // A termination signal (SIGTERM, SIGINT) or the session's end runs the close
    // sequence, after aborting a conversion in progress. Installs the signal handlers.
    void handleQuitRequests();
    // The window's close event: accepted once the close sequence has run.
    void closeEvent(QCloseEvent* event);
    // Ends the program without the close sequence ("Terminate application", removing the
    // "Open with" entry): a conversion in progress is aborted first, its encoders
    // stopped and its partial outputs removed; then programEndRequested(status).
    void endProgram(int status);
    // The text of the last failure that kept the window open at close.
    const std::string& lastCloseError() const { return m_lastCloseError; }

signals:
    // The close sequence has run; the program's entry ends the application.
    void closed();
    // The program's entry ends the application's event loop with status.
    void programEndRequested(int status);

private:
    // The close sequence; false when a failure keeps the window open.
    bool FormClose();
    // A request from the system (signal, session end) to quit.
    void requestQuit();
    // A run has ended: a close or end asked for during it is carried out now.
    void endOrCloseAfterRun();

    TFormMain& m_window;
    ConversionCommands& m_conversion;
    QuitSignals* m_quitSignals = nullptr;
    bool m_closeDone = false;
    bool m_closeAfterRun = false;
    // endProgram was asked during a conversion: the status to end with once it ended.
    std::optional<int> m_endAfterRun;
    // The system asked to quit: a failed save no longer keeps the window open.
    bool m_quitRequested = false;
    std::string m_lastCloseError;
};
