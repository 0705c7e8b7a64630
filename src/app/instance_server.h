#pragma once

#include "util/file_descriptor.h"

#include <QObject>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QSocketNotifier;
class QWidget;

// Run by the first interactive instance: answers a second instance's questions (the
// executable path and the main window's class) and takes the names it hands over.
// On a hand-off it passes the names on through handOffReceived (whose receiver brings
// the main window to the front) and then acknowledges, so the sender knows they were
// handled. Connections are served from the event loop and none can hold it up: replies
// go out without waiting, a peer that does not read them is dropped, only a few peers
// are served at once, and a peer that sends nothing whole for a while is closed.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Peers served at once; one more closes the one that has been quiet the longest.
    static constexpr std::size_t MaxConnections = 8;
    // Replies a peer has not read, beyond what the socket holds; more drops the peer.
    static constexpr std::size_t MaxUnsent = 16 * 1024;
    // How long a peer may go without sending a whole message before it is closed. A
    // second instance sends both of its messages within moments.
    static constexpr std::chrono::milliseconds DefaultIdleTimeout{5000};

    explicit InstanceServer(QWidget* mainWindow, QObject* parent = nullptr,
                            std::chrono::milliseconds idleTimeout = DefaultIdleTimeout);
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
    void take(FileDescriptor socket);
    void turnAway();
    void pauseListening();
    void closeQuietest();
    // A whole message, or a new peer: its idle time starts again.
    void markActive(Connection& connection);
    void readFrom(int socket);
    void writeTo(int socket);
    // Handles the whole messages received so far; false when the peer is to be dropped.
    bool handleMessages(Connection& connection);
    // Sends what the socket takes now; false when the peer is gone or reads too little.
    bool flush(Connection& connection);
    void answer(Connection& connection, char kind, const std::string& payload);
    void drop(int socket);

    QWidget* m_mainWindow;
    std::chrono::milliseconds m_idleTimeout;
    FileDescriptor m_listener;
    // Kept open to be given up when no descriptor is left, so that a waiting peer can
    // still be taken off the queue and closed.
    FileDescriptor m_spare;
    QSocketNotifier* m_listenerNotifier = nullptr;
    std::map<int, Connection*> m_connections;
    std::uint64_t m_lastActivity = 0;
};
