/*
 * Wraps AF_UNIX stream sockets for a hand-off between two copies of the program: one side calls
 * listenAt and then accept, the other connectTo, and both exchange data through sendAll, sendNow
 * and receive. Listening and accepted sockets are non-blocking, so waiting happens only in poll
 * with the caller's timeout, while connectTo's socket is blocking. Each call retries on EINTR and
 * turns errno into a small result enum or an invalid FileDescriptor.
 */
#include "util/unix_socket.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool addressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating NUL in sun_path, and an empty path is refused.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool waitFor(int socket, short events, int timeoutMs) {
    pollfd ready{socket, events, 0};
    for (;;) {
        const int result = ::poll(&ready, 1, timeoutMs);
        // Zero means the timeout ran out; a negative timeout makes poll wait without end.
        if (result >= 0)
            return result > 0;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

FileDescriptor UnixSocket::listenAt(const std::string& path) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return FileDescriptor();
    FileDescriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.valid())
        return listener;
    ::unlink(path.c_str());
    // The mode is set after bind, so between the two calls the socket file has the permissions the
    // umask gives.
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), S_IRWXU) != 0 || ::listen(listener.get(), SOMAXCONN) != 0)
        return FileDescriptor();
    return listener;
}

FileDescriptor UnixSocket::connectTo(const std::string& path) {
    sockaddr_un address;
    if (!addressOf(path, address))
        return FileDescriptor();
    FileDescriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // A blocking connect, retried only on EINTR; any other error, such as nobody listening, gives
    // an invalid descriptor.
    while (connection.valid() &&
           ::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address),
                     sizeof address) != 0) {
        if (errno != EINTR)
            return FileDescriptor();
    }
    return connection;
}

UnixSocket::Accept UnixSocket::accept(int listener, FileDescriptor& connection) {
    for (;;) {
        connection =
            FileDescriptor(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (connection.valid())
            return Accept::Connection;
        // A peer that gave up while waiting is simply gone; the next one may be there.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        // EAGAIN or EWOULDBLOCK means the queue is empty; other errors, such as no descriptors
        // left, are Failed.
        return errno == EAGAIN || errno == EWOULDBLOCK ? Accept::None : Accept::Failed;
    }
}

bool UnixSocket::sendAll(int socket, const std::string& data, int timeoutMs) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const long count = sendNow(socket, data.data() + sent, data.size() - sent);
        // sendNow returns 0 only when the socket is full, so the loop waits for room and tries
        // again; a wait that runs out returns false with part of data already written.
        if (count < 0 || (count == 0 && !waitFor(socket, POLLOUT, timeoutMs)))
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

long UnixSocket::sendNow(int socket, const char* data, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error, reported as -1, instead of a
        // SIGPIPE.
        const ssize_t count = ::send(socket, data + sent, size - sent, MSG_NOSIGNAL);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // A full socket ends the loop with the count written so far, which may be 0.
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        return -1;
    }
    return static_cast<long>(sent);
}

UnixSocket::Read UnixSocket::receive(int socket, std::string& buffer, int timeoutMs) {
    // With timeoutMs 0 or less it reads only what has already arrived, without polling.
    if (timeoutMs > 0 && !waitFor(socket, POLLIN, timeoutMs))
        return Read::Nothing;
    char chunk[4096];
    for (;;) {
        // MSG_DONTWAIT keeps this from blocking even on a blocking socket such as one from
        // connectTo; each call appends at most one 4096-byte chunk.
        const ssize_t count = ::recv(socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (count > 0) {
            buffer.append(chunk, static_cast<std::size_t>(count));
            return Read::Data;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Read::Nothing;
        return Read::Closed;
    }
}
