#pragma once

#include "app/hand_off_codec.h"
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
// handled. Connections are served side by side from the event loop and none can hold it
// up or keep a second instance out: replies go out without waiting, a peer that does not
// read them is dropped, a peer has a few seconds for its whole exchange, a message out of
// turn (anything but Identify first, then Names) or larger than a command line is dropped
// as soon as its header shows it, and when all places are taken a new peer closes the
// oldest of the peers that have got least far.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Peers served at once; one more closes the oldest of those that have got least far.
    static constexpr std::size_t MaxConnections = 64;
    // The largest Names message taken: far more than any command line holds.
    static constexpr std::size_t MaxNamesPayload = 8 * 1024 * 1024;
    // Replies a peer has not read, beyond what the socket holds; more drops the peer.
    static constexpr std::size_t MaxUnsent = 16 * 1024;
    // How long a peer may take for its whole exchange before it is closed. A second
    // instance sends both of its messages within moments.
    static constexpr std::chrono::milliseconds DefaultTimeout{5000};

    explicit InstanceServer(QWidget* mainWindow, QObject* parent = nullptr,
                            std::chrono::milliseconds timeout = DefaultTimeout);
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
    void closeLeastAdvanced();
    void readFrom(int socket);
    void writeTo(int socket);
    // Handles the whole messages received so far; false when the peer is to be dropped.
    bool handleMessages(Connection& connection);
    // Whether the message at the front of what was received, as far as its header shows,
    // is the one the peer's turn allows.
    static bool inTurn(const Connection& connection);
    bool handle(Connection& connection, const HandOffCodec::Message& message);
    // Sends what the socket takes now; false when the peer is gone or reads too little.
    bool flush(Connection& connection);
    void answer(Connection& connection, char kind, const std::string& payload);
    void drop(int socket);

    QWidget* m_mainWindow;
    std::chrono::milliseconds m_timeout;
    FileDescriptor m_listener;
    // Kept open to be given up when no descriptor is left, so that a waiting peer can
    // still be taken off the queue and closed.
    FileDescriptor m_spare;
    QSocketNotifier* m_listenerNotifier = nullptr;
    std::map<int, Connection*> m_connections;
    std::uint64_t m_accepted = 0;
};
