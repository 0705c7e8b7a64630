#include "app/instance_client.h"

#include "app/hand_off_codec.h"
#include "app/program_start.h"

#include "util/unix_socket.h"

namespace {

class Connection {
public:
    explicit Connection(const std::string& socketPath)
        : m_socket(UnixSocket::connectTo(socketPath)) {}
    bool connected() const { return m_socket.valid(); }

    void send(char kind, const std::string& payload = std::string()) {
        UnixSocket::sendAll(m_socket.get(), HandOffCodec::encode(kind, payload),
                            InstanceClient::ReplyTimeoutMs);
    }

    // The next message, or false when the other side closed, sent garbage or is silent.
    bool receive(HandOffCodec::Message& message) {
        for (;;) {
            const HandOffCodec::Take taken = HandOffCodec::take(m_buffer, message);
            if (taken != HandOffCodec::Take::Incomplete)
                return taken == HandOffCodec::Take::Complete;
            if (UnixSocket::receive(m_socket.get(), m_buffer, InstanceClient::ReplyTimeoutMs) !=
                UnixSocket::Read::Data)
                return false;
        }
    }

    bool receive(char kind, std::string& payload) {
        HandOffCodec::Message message;
        if (!receive(message) || message.kind != kind)
            return false;
        payload = message.payload;
        return true;
    }

private:
    FileDescriptor m_socket;
    std::string m_buffer;
};

} // namespace

bool InstanceClient::handOff(const std::string& socketPath, const std::string& ownExecutable,
                             const std::vector<std::string>& names) {
    Connection connection(socketPath);
    if (!connection.connected())
        return false;
    connection.send(HandOffCodec::Identify);
    std::string executable;
    std::string windowClass;
    std::string acknowledgement;
    if (!connection.receive(HandOffCodec::Executable, executable) ||
        !connection.receive(HandOffCodec::MainWindow, windowClass) ||
        !ProgramStart::isRunningInstance(ownExecutable, executable, windowClass))
        return false;
    connection.send(HandOffCodec::Names, HandOffCodec::encodeNames(names));
    return connection.receive(HandOffCodec::Acknowledge, acknowledgement);
}
