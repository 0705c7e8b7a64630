#pragma once

#include "util/file_descriptor.h"

#include <string>

// Local stream sockets (AF_UNIX) named by a path, as two copies of the program use them
// for the hand-off. Writes never raise SIGPIPE; every descriptor is closed on exec.
class UnixSocket {
public:
    // A non-blocking listening socket at path that only this user may connect to; a
    // socket file left there is removed first. Invalid on failure (a path too long, say).
    static FileDescriptor listenAt(const std::string& path);
    // A connection to the socket at path; invalid when nobody listens there.
    static FileDescriptor connectTo(const std::string& path);
    enum class Accept { Connection, None, Failed };
    // Takes the next waiting connection of a listening socket into connection,
    // non-blocking: Connection, None when nobody waits, Failed when one waits but cannot
    // be taken (no descriptor or memory left), which leaves the listener readable.
    static Accept accept(int listener, FileDescriptor& connection);

    // Writes all of data, waiting up to timeoutMs whenever the other side is slow to
    // read; false when it is gone or stays full.
    static bool sendAll(int socket, const std::string& data, int timeoutMs);
    // Writes what the socket takes now of size bytes at data, never waiting: the number
    // of bytes written (0 when it is full), or -1 when the other side is gone.
    static long sendNow(int socket, const char* data, std::size_t size);

    enum class Read { Data, Nothing, Closed };
    // Appends what can be read now, waiting up to timeoutMs for it: Data, Nothing when
    // nothing came in time, Closed at the end of the stream or on an error.
    static Read receive(int socket, std::string& buffer, int timeoutMs);
};
