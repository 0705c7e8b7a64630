/*
 * The second instance connects, sends Identify, expects Executable and then MainWindow, and checks
 * them against its own executable before it sends the names and waits for Acknowledge. Connection
 * keeps a buffer across reads, so a message split over several reads is still taken whole. Each
 * send and each read waits up to ReplyTimeoutMs. handOff retries only attempts that failed before
 * identification had finished.
 */
#include "app/instance_client.h"

#include "app/hand_off_codec.h"
#include "app/program_start.h"

#include "util/unix_socket.h"

#include <thread>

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
            // Messages already whole in the buffer are taken before reading again, so replies that
            // arrived together are each returned.
            const HandOffCodec::Take taken = HandOffCodec::take(m_buffer, message);
            if (taken != HandOffCodec::Take::Incomplete)
                return taken == HandOffCodec::Take::Complete;
            // Any read result other than Data (closed, silent past the timeout or failed) ends the
            // wait with false.
            if (UnixSocket::receive(m_socket.get(), m_buffer, InstanceClient::ReplyTimeoutMs) !=
                UnixSocket::Read::Data)
                return false;
        }
    }

    bool receive(char kind, std::string& payload) {
        HandOffCodec::Message message;
        // A reply of any other kind than the expected one counts as failure, so replies out of
        // order end the exchange.
        if (!receive(message) || message.kind != kind)
            return false;
        payload = message.payload;
        return true;
    }

private:
    FileDescriptor m_socket;
    std::string m_buffer;
};

// Delivered means acknowledged. Refused means the peer is another program, or the names went over
// without an acknowledgement. TurnedAway means there was no connection or no identification, and
// only this case is tried again.
enum class Attempt { Delivered, Refused, TurnedAway };

Attempt tryHandOff(const std::string& socketPath, const std::string& ownExecutable,
                   const std::vector<std::string>& names) {
    Connection connection(socketPath);
    if (!connection.connected())
        return Attempt::TurnedAway;
    connection.send(HandOffCodec::Identify);
    std::string executable;
    std::string windowClass;
    if (!connection.receive(HandOffCodec::Executable, executable) ||
        !connection.receive(HandOffCodec::MainWindow, windowClass))
        return Attempt::TurnedAway;
    // Refused rather than TurnedAway, so a listener that is not this program is not asked again.
    if (!ProgramStart::isRunningInstance(ownExecutable, executable, windowClass))
        return Attempt::Refused;
    // From here on any failure is Refused, which keeps the names from being sent twice.
    connection.send(HandOffCodec::Names, HandOffCodec::encodeNames(names));
    std::string acknowledgement;
    return connection.receive(HandOffCodec::Acknowledge, acknowledgement) ? Attempt::Delivered
                                                                          : Attempt::Refused;
}

} // namespace

bool InstanceClient::handOff(const std::string& socketPath, const std::string& ownExecutable,
                             const std::vector<std::string>& names,
                             std::chrono::milliseconds retryTime) {
    const auto giveUp = std::chrono::steady_clock::now() + retryTime;
    for (;;) {
        const Attempt attempt = tryHandOff(socketPath, ownExecutable, names);
        // The deadline is checked after an attempt, so even a zero retry time makes one attempt.
        if (attempt != Attempt::TurnedAway || std::chrono::steady_clock::now() >= giveUp)
            return attempt == Attempt::Delivered;
        // A short pause, so that a listener that closes at once is not asked in a tight loop.
        std::this_thread::sleep_for(RetryPause);
    }
}
