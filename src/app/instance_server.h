#pragma once

#include "util/file_descriptor.h"

#include <QObject>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

// Run by the first interactive instance: answers a second instance's questions (the
// executable path and the main window's class) and takes the names it hands over.
// On a hand-off it passes the names on through handOffReceived (whose receiver brings
// the main window to the front) and then acknowledges, so the sender knows they were
// handled. Connections are served from the event loop; none can block it.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QWidget* mainWindow, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens at the socket path; a socket left behind by an instance that died is
    // removed first (the caller holds the instance lock, so no live instance owns it).
    bool listen(const std::string& socketPath);

signals:
    void activated();
    void handOffReceived(const std::vector<std::string>& names);

private:
    struct Connection;

    void acceptConnections();
    void readFrom(int socket);
    // Handles the whole messages received so far; false when the peer is to be dropped.
    bool handleMessages(Connection& connection);
    void answer(int socket, char kind, const std::string& payload);
    void drop(int socket);

    QWidget* m_mainWindow;
    FileDescriptor m_listener;
    QSocketNotifier* m_listenerNotifier = nullptr;
    std::map<int, std::unique_ptr<Connection>> m_connections;
};
