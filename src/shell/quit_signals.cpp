/*
 * Handlers for SIGTERM and SIGINT each write one byte to a non-blocking pipe. A QSocketNotifier on
 * the read end calls readPipe in the event loop, which empties the pipe and emits quitRequested.
 * The pipe is made once per process and shared by every instance.
 */
#include "shell/quit_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The read end is at index 0 and the write end at 1. Both stay -1 until the first constructor
// makes the pipe.
int s_pipe[2] = {-1, -1};

sigset_t quitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

// Signals held back by holdUntilHandled arrive now: at the handlers, or with their
// default action when no handler could be set up.
void releaseHeld() {
    const sigset_t held = quitSignalSet();
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

// The handler only calls write. On a full pipe the byte is dropped rather than blocking, and the
// bytes already waiting still wake the notifier.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(s_pipe[1], &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // Without a pipe, no handler is installed, and held signals then take their default action.
    if (s_pipe[0] < 0 && ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        releaseHeld();
        return;
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    // Unblocking only after sigaction means a signal held since holdUntilHandled reaches onSignal
    // instead of ending the process.
    releaseHeld();
}

void QuitSignals::holdUntilHandled() {
    const sigset_t held = quitSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

QuitSignals::~QuitSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
}

void QuitSignals::readPipe() {
    char buffer[16];
    // Reads until the pipe is empty, so several signals give a single quitRequested.
    while (::read(s_pipe[0], buffer, sizeof buffer) > 0) {
    }
    emit quitRequested();
}
