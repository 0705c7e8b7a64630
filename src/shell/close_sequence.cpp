#include "shell/close_sequence.h"

#include "engine/form_errors.h"
#include "shell/conversion_commands.h"
#include "shell/form_main.h"
#include "shell/main_window_settings.h"
#include "shell/quit_signals.h"
#include "util/ini_file.h"

#include <QCloseEvent>
#include <QGuiApplication>

CloseSequence::CloseSequence(TFormMain& window, ConversionCommands& conversion)
    : QObject(&window), m_window(window), m_conversion(conversion) {
    connect(&m_conversion, &ConversionCommands::ended, this, &CloseSequence::endOrCloseAfterRun);
}

void CloseSequence::handleQuitRequests() {
    m_quitSignals = new QuitSignals(this);
    connect(m_quitSignals, &QuitSignals::quitRequested, this, &CloseSequence::requestQuit);
    // The close sequence belongs to closing this window (Exit, the title bar, a request
    // from the system), never to the application's quit: "Remove the program's "Open with
    // ..." entry and exit" quits without it and leaves every file of the program alone.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &CloseSequence::requestQuit);
}

void CloseSequence::closeEvent(QCloseEvent* event) {
    if (m_closeDone) {
        event->accept();
        return;
    }
    // Closing under a running conversion would pull the window from under its loop.
    if (m_conversion.converting()) {
        event->ignore();
        return;
    }
    // A failed save keeps the window open for the user's close; a request from the
    // system still ends the program, with the failure in the error log.
    if (!FormClose() && !m_quitRequested) {
        event->ignore();
        return;
    }
    m_closeDone = true;
    event->accept();
    emit closed();
}

bool CloseSequence::FormClose() {
    // A failure to write the last LAME settings is not reported; the close goes on.
    m_window.lameSettings().SaveLameSettings(m_window.paths().lastSettingsFile());
    m_window.setAcceptDrops(false);
    try {
        m_window.windowSettings().SaveInfoToIni();
    } catch (const IniWriteError& error) {
        // The close ends here and the window stays open; the error goes to the log.
        m_lastCloseError = error.what();
        m_window.reportException();
        m_window.setAcceptDrops(true);
        return false;
    }
    // After the settings, so that a settings file left as it was is in the log too.
    TFormErrors* errors = m_window.errorsWindow();
    if (errors && m_window.windowSettings().stored().bSaveErrorLog)
        errors->SaveErrorLog();
    m_closeDone = true;
    return true;
}

void CloseSequence::requestQuit() {
    m_quitRequested = true;
    // The system asks to quit during a conversion: abort it and close once it has ended.
    if (m_conversion.converting()) {
        m_closeAfterRun = true;
        m_conversion.abortConversion();
        return;
    }
    m_window.close();
}

void CloseSequence::endProgram(int status) {
    if (m_conversion.converting()) {
        m_endAfterRun = status;
        m_conversion.abortConversion();
        return;
    }
    emit programEndRequested(status);
}

void CloseSequence::endOrCloseAfterRun() {
    if (m_endAfterRun)
        emit programEndRequested(*m_endAfterRun);
    else if (m_closeAfterRun)
        m_window.close();
}
