#include "app/instance_server.h"

#include "app/hand_off_codec.h"
#include "util/program_paths.h"
#include "util/unix_socket.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <fcntl.h>

namespace {

FileDescriptor openSpare() {
    return FileDescriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

} // namespace

// The notifiers and the timer of one peer; they go with it.
struct InstanceServer::Connection : QObject {
    // How far the exchange has got: the next message the peer may send.
    enum Turn { Identify, Names, Done };

    Connection(FileDescriptor peer, std::uint64_t order, QObject* parent)
        : QObject(parent), socket(std::move(peer)), accepted(order),
          reader(new QSocketNotifier(socket.get(), QSocketNotifier::Read, this)),
          writer(new QSocketNotifier(socket.get(), QSocketNotifier::Write, this)),
          deadline(new QTimer(this)) {
        writer->setEnabled(false);
        deadline->setSingleShot(true);
    }

    FileDescriptor socket;
    std::uint64_t accepted;
    QSocketNotifier* reader;
    QSocketNotifier* writer; // enabled while replies wait to be sent
    QTimer* deadline;
    std::string received;
    std::string unsent;
    Turn turn = Identify;
};

InstanceServer::InstanceServer(QWidget* mainWindow, QObject* parent,
                               std::chrono::milliseconds timeout)
    : QObject(parent), m_mainWindow(mainWindow), m_timeout(timeout) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const std::string& socketPath) {
    m_listener = UnixSocket::listenAt(socketPath);
    if (!m_listener.valid())
        return false;
    m_spare = openSpare();
    m_listenerNotifier = new QSocketNotifier(m_listener.get(), QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this,
            &InstanceServer::acceptConnections);
    return true;
}

// A few peers per turn of the event loop, so that a crowd of them cannot hold it up; the
// listener stays readable for the rest.
void InstanceServer::acceptConnections() {
    for (std::size_t taken = 0; taken < MaxConnections; ++taken) {
        FileDescriptor socket;
        switch (UnixSocket::accept(m_listener.get(), socket)) {
        case UnixSocket::Accept::Connection:
            take(std::move(socket));
            break;
        case UnixSocket::Accept::None:
            return;
        case UnixSocket::Accept::Failed:
            turnAway();
            return;
        }
    }
}

void InstanceServer::take(FileDescriptor socket) {
    if (m_connections.size() >= MaxConnections)
        closeLeastAdvanced();
    const int fd = socket.get();
    auto* connection = new Connection(std::move(socket), ++m_accepted, this);
    connect(connection->reader, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
    connect(connection->writer, &QSocketNotifier::activated, this, [this, fd] { writeTo(fd); });
    connect(connection->deadline, &QTimer::timeout, this, [this, fd] { drop(fd); });
    m_connections[fd] = connection;
    connection->deadline->start(m_timeout);
    // A second instance has spoken by the time it is taken off a long queue: what it said
    // is read now, so that it counts as having got further than the idle peers taken
    // after it in the same turn.
    readFrom(fd);
}

// With no descriptor left, the waiting peer stays queued and the listener readable, so its
// notifier would fire without end. The spare descriptor is given up to take the peer off
// the queue and close it, which tells it at once. When even that fails, the listener is
// left alone for a while.
void InstanceServer::turnAway() {
    m_spare.reset();
    FileDescriptor socket;
    const UnixSocket::Accept result = UnixSocket::accept(m_listener.get(), socket);
    socket.reset();
    m_spare = openSpare();
    if (result == UnixSocket::Accept::Failed || !m_spare.valid())
        pauseListening();
}

void InstanceServer::pauseListening() {
    m_listenerNotifier->setEnabled(false);
    QTimer::singleShot(m_timeout, this, [this] {
        if (!m_spare.valid())
            m_spare = openSpare();
        m_listenerNotifier->setEnabled(true);
    });
}

// A second instance speaks at once and is answered at once: a peer that has not got as
// far is an idle or a hostile one, and of those the oldest has had the most time.
void InstanceServer::closeLeastAdvanced() {
    const auto least = std::min_element(
        m_connections.begin(), m_connections.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.second->turn, a.second->accepted) <
                   std::make_pair(b.second->turn, b.second->accepted);
        });
    if (least != m_connections.end())
        drop(least->first);
}

void InstanceServer::readFrom(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = *found->second;
    const UnixSocket::Read read = UnixSocket::receive(socket, connection.received, 0);
    if (read == UnixSocket::Read::Closed || !handleMessages(connection) || !flush(connection))
        drop(socket);
}

void InstanceServer::writeTo(int socket) {
    const auto found = m_connections.find(socket);
    if (found != m_connections.end() && !flush(*found->second))
        drop(socket);
}

bool InstanceServer::handleMessages(Connection& connection) {
    HandOffCodec::Message message;
    for (;;) {
        if (!inTurn(connection))
            return false;
        const HandOffCodec::Take taken = HandOffCodec::take(connection.received, message);
        if (taken == HandOffCodec::Take::Incomplete)
            return true;
        if (taken == HandOffCodec::Take::Invalid || !handle(connection, message))
            return false;
    }
}

bool InstanceServer::inTurn(const Connection& connection) {
    const std::string& received = connection.received;
    if (received.empty())
        return true;
    if (connection.turn == Connection::Done)
        return false;
    const char expected =
        connection.turn == Connection::Identify ? HandOffCodec::Identify : HandOffCodec::Names;
    const std::size_t largest = connection.turn == Connection::Identify ? 0 : MaxNamesPayload;
    std::size_t length = 0;
    const bool whole = HandOffCodec::payloadLength(received, length);
    return received[0] == expected && (!whole || length <= largest);
}

bool InstanceServer::handle(Connection& connection, const HandOffCodec::Message& message) {
    if (connection.turn == Connection::Identify) {
        answer(connection, HandOffCodec::Executable, ProgramPaths::currentExecutable());
        answer(connection, HandOffCodec::MainWindow, m_mainWindow->metaObject()->className());
        connection.turn = Connection::Names;
        return true;
    }
    std::vector<std::string> names;
    if (!HandOffCodec::decodeNames(message.payload, names))
        return false;
    connection.turn = Connection::Done;
    emit activated();
    emit handOffReceived(names);
    answer(connection, HandOffCodec::Acknowledge, std::string());
    return true;
}

bool InstanceServer::flush(Connection& connection) {
    const long sent = UnixSocket::sendNow(connection.socket.get(), connection.unsent.data(),
                                          connection.unsent.size());
    if (sent < 0)
        return false;
    connection.unsent.erase(0, static_cast<std::size_t>(sent));
    connection.writer->setEnabled(!connection.unsent.empty());
    return connection.unsent.size() <= MaxUnsent;
}

void InstanceServer::answer(Connection& connection, char kind, const std::string& payload) {
    connection.unsent += HandOffCodec::encode(kind, payload);
}

// The connection's notifiers and timer go later: this may run inside their own signals.
void InstanceServer::drop(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection* connection = found->second;
    m_connections.erase(found);
    connection->reader->setEnabled(false);
    connection->writer->setEnabled(false);
    connection->deadline->stop();
    connection->socket.reset();
    connection->deleteLater();
}
