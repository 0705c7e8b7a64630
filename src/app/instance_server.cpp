#include "app/instance_server.h"

#include "app/hand_off_codec.h"
#include "util/program_paths.h"
#include "util/unix_socket.h"

#include <QSocketNotifier>
#include <QWidget>

namespace {

// How long an answer may wait for a peer that does not read; answers are a few bytes.
constexpr int AnswerTimeoutMs = 1000;

} // namespace

struct InstanceServer::Connection {
    FileDescriptor socket;
    QSocketNotifier* notifier = nullptr;
    std::string buffer;
};

InstanceServer::InstanceServer(QWidget* mainWindow, QObject* parent)
    : QObject(parent), m_mainWindow(mainWindow) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const std::string& socketPath) {
    m_listener = UnixSocket::listenAt(socketPath);
    if (!m_listener.valid())
        return false;
    m_listenerNotifier = new QSocketNotifier(m_listener.get(), QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this,
            &InstanceServer::acceptConnections);
    return true;
}

void InstanceServer::acceptConnections() {
    for (FileDescriptor socket = UnixSocket::accept(m_listener.get()); socket.valid();
         socket = UnixSocket::accept(m_listener.get())) {
        const int fd = socket.get();
        auto connection = std::make_unique<Connection>();
        connection->socket = std::move(socket);
        connection->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(connection->notifier, &QSocketNotifier::activated, this,
                [this, fd] { readFrom(fd); });
        m_connections[fd] = std::move(connection);
    }
}

void InstanceServer::readFrom(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = *found->second;
    const UnixSocket::Read read = UnixSocket::receive(socket, connection.buffer, 0);
    if (read == UnixSocket::Read::Closed || !handleMessages(connection))
        drop(socket);
}

bool InstanceServer::handleMessages(Connection& connection) {
    const int socket = connection.socket.get();
    HandOffCodec::Message message;
    for (;;) {
        const HandOffCodec::Take taken = HandOffCodec::take(connection.buffer, message);
        if (taken == HandOffCodec::Take::Incomplete)
            return true;
        if (taken == HandOffCodec::Take::Invalid)
            return false;
        if (message.kind == HandOffCodec::Identify) {
            answer(socket, HandOffCodec::Executable, ProgramPaths::currentExecutable());
            answer(socket, HandOffCodec::MainWindow, m_mainWindow->metaObject()->className());
        } else if (message.kind == HandOffCodec::Names) {
            std::vector<std::string> names;
            if (!HandOffCodec::decodeNames(message.payload, names))
                return false;
            emit activated();
            emit handOffReceived(names);
            answer(socket, HandOffCodec::Acknowledge, std::string());
        }
    }
}

void InstanceServer::answer(int socket, char kind, const std::string& payload) {
    UnixSocket::sendAll(socket, HandOffCodec::encode(kind, payload), AnswerTimeoutMs);
}

// The notifier goes later: this may run inside its own signal.
void InstanceServer::drop(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    found->second->notifier->setEnabled(false);
    found->second->notifier->deleteLater();
    m_connections.erase(found);
}
