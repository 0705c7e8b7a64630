#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the GUI thread, so that a request from
// the system to quit runs the same close sequence as "Exit". The handler only writes a
// byte to a pipe; the notifier reads it in the event loop.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // Holds SIGTERM and SIGINT back in the calling thread (and the threads it starts)
    // until a QuitSignals has its handlers in place; one that arrived meanwhile is then
    // delivered as a quit request. For work done before the windows exist.
    static void holdUntilHandled();

signals:
    void quitRequested();

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
