#pragma once

#include <cstddef>
#include <string>

// The messages between a second instance and the running one, over a local socket.
// Each message is one kind byte, the payload's length as 4 bytes (most significant
// first) and the payload's bytes, exactly as many as the length says: a file name is
// handed over byte for byte, without a terminating NUL.
//   second -> first: Identify (empty), then File (the first argument's bytes)
//   first -> second: Executable (its path), MainWindow (its class name), then
//                    Acknowledge (empty) once the file has been taken
class HandOffCodec {
public:
    enum Kind : char {
        Identify = 'I',
        Executable = 'E',
        MainWindow = 'W',
        File = 'F',
        Acknowledge = 'A',
    };
    // Longer messages are refused: no argument of a command line comes near it.
    static constexpr std::size_t MaxPayload = 1 << 20;

    struct Message {
        char kind = 0;
        std::string payload;
    };

    static std::string encode(char kind, const std::string& payload = std::string());

    enum class Take { Complete, Incomplete, Invalid };
    // Takes the first whole message off the front of buffer.
    static Take take(std::string& buffer, Message& message);
};
