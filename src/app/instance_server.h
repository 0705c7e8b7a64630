#pragma once

#include <QLocalServer>
#include <QObject>
#include <string>
#include <vector>

class QLocalSocket;
class QWidget;

// Run by the first interactive instance: answers a second instance's questions (the
// executable path and the main window's class) and takes the names it hands over.
// On a hand-off it passes the names on through handOffReceived (whose receiver brings
// the main window to the front) and then acknowledges, so the sender knows they were
// handled.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QWidget* mainWindow, QObject* parent = nullptr);

    // Listens at the socket path; a socket left behind by an instance that died is
    // removed first (the caller holds the instance lock, so no live instance owns it).
    bool listen(const std::string& socketPath);

signals:
    void activated();
    void handOffReceived(const std::vector<std::string>& names);

private:
    void serve(QLocalSocket* socket);
    void answer(QLocalSocket* socket, char kind, const std::string& payload);

    QWidget* m_mainWindow;
    QLocalServer m_server;
};
