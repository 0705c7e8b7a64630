#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The messages between a second instance and the running one, over a local socket.
// Each message is one kind byte, the payload's length as 4 bytes (most significant
// first) and the payload's bytes, exactly as many as the length says.
//   second -> first: Identify (empty), then Names (every name of its command line)
//   first -> second: Executable (its path), MainWindow (its class name), then
//                    Acknowledge (empty) once the names have been taken
// The Names payload is the names in order, each as its length (4 bytes, most significant
// first) and its bytes: a name is handed over byte for byte, line breaks included and
// without a terminating NUL. No names at all asks the running instance to come to the
// front.
class HandOffCodec {
public:
    enum Kind : char {
        Identify = 'I',
        Executable = 'E',
        MainWindow = 'W',
        Names = 'N',
        Acknowledge = 'A',
    };
    // Longer messages are refused: no command line comes near it.
    static constexpr std::size_t MaxPayload = 1 << 24;

    struct Message {
        char kind = 0;
        std::string payload;
    };

    static std::string encode(char kind, const std::string& payload = std::string());

    enum class Take { Complete, Incomplete, Invalid };
    // Takes the first whole message off the front of buffer.
    static Take take(std::string& buffer, Message& message);
    // The payload length in the header at the front of buffer; false while the header is
    // not whole.
    static bool payloadLength(const std::string& buffer, std::size_t& length);

    // The payload of a Names message, and back; false when the payload is malformed.
    static std::string encodeNames(const std::vector<std::string>& names);
    static bool decodeNames(const std::string& payload, std::vector<std::string>& names);
};
