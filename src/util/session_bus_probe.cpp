#include "util/session_bus_probe.h"

#include "util/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A value of a bus address with its %xx escapes decoded.
std::string unescape(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 &&
            hexDigit(value[i + 2]) >= 0) {
            text += static_cast<char>(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            text += value[i];
        }
    }
    return text;
}

std::string hexOf(const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

void appendUint32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xff);
}

void padTo8(std::string& out) {
    while (out.size() % 8 != 0)
        out += '\0';
}

// One header field of a message: its code, the signature of its one type and the value.
void appendField(std::string& fields, char code, char type, const std::string& value) {
    padTo8(fields); // each field is a struct; the fields start 8-aligned in the message
    fields += code;
    fields += '\1';
    fields += type;
    fields += '\0';
    appendUint32(fields, static_cast<std::uint32_t>(value.size()));
    fields += value;
    fields += '\0';
}

// A call of a method of the bus itself, little endian, without arguments.
std::string busMethodCall(const std::string& member, std::uint32_t serial) {
    std::string fields;
    appendField(fields, 1, 'o', "/org/freedesktop/DBus");
    appendField(fields, 2, 's', "org.freedesktop.DBus");
    appendField(fields, 3, 's', member);
    appendField(fields, 6, 's', "org.freedesktop.DBus");
    std::string message("l\1\0\1", 4); // little endian, a method call, no flags, version 1
    appendUint32(message, 0);
    appendUint32(message, serial);
    appendUint32(message, static_cast<std::uint32_t>(fields.size()));
    message += fields;
    padTo8(message);
    return message;
}

std::uint32_t readUint32(const std::string& bytes, std::size_t at, bool littleEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (littleEndian ? 3 - i : i)]);
        value = (value << 8) | byte;
    }
    return value;
}

// The whole replies (method returns and errors) at the front of bytes, as far as their
// fixed headers tell; -1 for bytes that are no message at all (which is an answer of a kind).
int countReplies(const std::string& bytes) {
    int replies = 0;
    std::size_t at = 0;
    while (bytes.size() - at >= 16) {
        const char order = bytes[at];
        if (order != 'l' && order != 'B')
            return -1;
        const bool little = order == 'l';
        const std::uint64_t fields = readUint32(bytes, at + 12, little);
        const std::uint64_t size =
            16 + (fields + 7) / 8 * 8 + std::uint64_t{readUint32(bytes, at + 4, little)};
        if (bytes.size() - at < size)
            break;
        const char type = bytes[at + 1];
        replies += type == 2 || type == 3 ? 1 : 0;
        at += static_cast<std::size_t>(size);
    }
    return replies;
}

class Conversation {
public:
    Conversation(FileDescriptor socket, Clock::time_point deadline)
        : m_socket(std::move(socket)), m_deadline(deadline) {}

    enum class Heard { Text, Nothing, HungUp };

    bool send(const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t count =
                ::send(m_socket.get(), data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
            else if (count < 0 && errno == EINTR)
                continue;
            else if (count < 0 && errno == EAGAIN && waitFor(POLLOUT))
                continue;
            else
                return false;
        }
        return true;
    }

    // Reads until what came holds end.
    Heard listen(const std::string& end) {
        return listenUntil(
            [&end](const std::string& heard) { return heard.find(end) != std::string::npos; });
    }

    // Reads until what came holds the given number of replies (or is no message at all).
    Heard listenForReplies(int count) {
        return listenUntil([count](const std::string& heard) {
            const int replies = countReplies(heard);
            return replies < 0 || replies >= count;
        });
    }

    const std::string& heard() const { return m_heard; }
    void forget() { m_heard.clear(); }

private:
    template <typename Enough> Heard listenUntil(const Enough& enough) {
        for (;;) {
            if (enough(m_heard))
                return Heard::Text;
            if (!waitFor(POLLIN))
                return Heard::Nothing;
            char chunk[512];
            const ssize_t count = ::recv(m_socket.get(), chunk, sizeof chunk, MSG_DONTWAIT);
            if (count > 0)
                m_heard.append(chunk, static_cast<std::size_t>(count));
            else if (count == 0 || (errno != EINTR && errno != EAGAIN))
                return Heard::HungUp;
        }
    }

    bool waitFor(short events) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            pollfd ready{m_socket.get(), events, 0};
            const int result = ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
            if (result > 0)
                return true;
            if (result < 0 && errno != EINTR)
                return false;
        }
    }

    FileDescriptor m_socket;
    Clock::time_point m_deadline;
    std::string m_heard;
};

SessionBusProbe::Result resultOf(Conversation::Heard heard) {
    return heard == Conversation::Heard::Nothing ? SessionBusProbe::Result::Silent
                                                 : SessionBusProbe::Result::Unreachable;
}

} // namespace

SessionBusProbe::SessionBusProbe(std::string address, std::chrono::milliseconds timeout) {
    const auto probe = [address = std::move(address), timeout] { return ask(address, timeout); };
    // Without a thread to spare the question is asked when the answer is wanted.
    try {
        m_result = std::async(std::launch::async, probe).share();
    } catch (const std::system_error&) {
        m_result = std::async(std::launch::deferred, probe).share();
    }
}

SessionBusProbe::~SessionBusProbe() = default;

SessionBusProbe::Result SessionBusProbe::result() {
    return m_result.get();
}

void SessionBusProbe::hideSilentBus() {
    if (result() != Result::Silent)
        return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", NoBus, 1);
    std::fputs("brevlin: the session bus does not answer; running without it\n", stderr);
}

std::string SessionBusProbe::socketName(const std::string& address) {
    const std::string entry = address.substr(0, address.find(';'));
    if (entry.compare(0, 5, "unix:") != 0)
        return std::string();
    std::size_t at = 5;
    while (at < entry.size()) {
        const std::size_t end = std::min(entry.find(',', at), entry.size());
        const std::string pair = entry.substr(at, end - at);
        const std::size_t equals = pair.find('=');
        const std::string key = pair.substr(0, equals);
        const std::string value =
            equals == std::string::npos ? std::string() : unescape(pair.substr(equals + 1));
        if (key == "path" && !value.empty())
            return value;
        if (key == "abstract" && !value.empty())
            return std::string(1, '\0') + value;
        at = end + 1;
    }
    return std::string();
}

SessionBusProbe::Result SessionBusProbe::ask(const std::string& address,
                                             std::chrono::milliseconds timeout) {
    const std::string name = socketName(address);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof where.sun_path)
        return Result::NotProbed;
    std::memcpy(where.sun_path, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                               (name[0] == '\0' ? 0 : 1));
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid())
        return Result::NotProbed;
    int connected;
    do
        connected = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&where), length);
    while (connected != 0 && errno == EINTR);
    // A full queue of connections waiting to be taken is a bus that takes nobody.
    if (connected != 0)
        return errno == EAGAIN ? Result::Silent : Result::Unreachable;
    Conversation bus(std::move(socket), Clock::now() + timeout);
    // A client starts with one NUL byte, then authenticates as the user it runs as.
    if (!bus.send(std::string(1, '\0') + "AUTH EXTERNAL " + hexOf(std::to_string(::getuid())) +
                  "\r\n"))
        return Result::Unreachable;
    const Conversation::Heard authenticated = bus.listen("\r\n");
    if (authenticated != Conversation::Heard::Text)
        return resultOf(authenticated);
    // Any other answer is the bus refusing this way in; the library then tries others
    // with a bus that talks.
    if (bus.heard().compare(0, 3, "OK ") != 0)
        return Result::Answered;
    bus.forget();
    // The Hello and one more call, as the toolkit's first question after the Hello comes
    // at once: a bus that registers a client and then goes quiet counts as silent.
    if (!bus.send("BEGIN\r\n" + busMethodCall("Hello", 1) + busMethodCall("GetId", 2)))
        return Result::Unreachable;
    const Conversation::Heard answered = bus.listenForReplies(2);
    return answered == Conversation::Heard::Text ? Result::Answered : resultOf(answered);
}
