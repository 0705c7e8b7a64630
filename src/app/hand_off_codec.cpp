#include "app/hand_off_codec.h"

#include <cstdint>

namespace {
constexpr std::size_t HeaderSize = 5;
} // namespace

std::string HandOffCodec::encode(char kind, const std::string& payload) {
    const auto length = static_cast<std::uint32_t>(payload.size());
    std::string message(1, kind);
    for (int shift = 24; shift >= 0; shift -= 8)
        message += static_cast<char>((length >> shift) & 0xff);
    return message + payload;
}

HandOffCodec::Take HandOffCodec::take(std::string& buffer, Message& message) {
    if (buffer.size() < HeaderSize)
        return Take::Incomplete;
    std::uint32_t length = 0;
    for (std::size_t i = 1; i < HeaderSize; ++i)
        length = (length << 8) | static_cast<unsigned char>(buffer[i]);
    if (length > MaxPayload)
        return Take::Invalid;
    if (buffer.size() < HeaderSize + length)
        return Take::Incomplete;
    message.kind = buffer[0];
    message.payload = buffer.substr(HeaderSize, length);
    buffer.erase(0, HeaderSize + length);
    return Take::Complete;
}
