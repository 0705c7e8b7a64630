/*
 * Frames hand-off messages as a kind byte plus a 4-byte, most-significant-first length, and takes
 * whole frames back off a receive buffer that grows between reads. The Names payload uses the same
 * length prefix for each name. take and payloadLength both read the length at offset 1, so a
 * caller can judge a header before its payload has arrived.
 */
#include "app/hand_off_codec.h"

#include <cstdint>

namespace {

constexpr std::size_t LengthSize = 4;
constexpr std::size_t HeaderSize = 1 + LengthSize;

void appendLength(std::string& out, std::size_t size) {
    const auto length = static_cast<std::uint32_t>(size);
    // Shifts of 24, 16, 8 and 0 put the most significant byte first: a length of 300 goes out as
    // 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((length >> shift) & 0xff);
}

std::uint32_t readLength(const std::string& text, std::size_t at) {
    std::uint32_t length = 0;
    for (std::size_t i = at; i < at + LengthSize; ++i)
        length = (length << 8) | static_cast<unsigned char>(text[i]);
    return length;
}

} // namespace

std::string HandOffCodec::encode(char kind, const std::string& payload) {
    std::string message(1, kind);
    appendLength(message, payload.size());
    return message + payload;
}

HandOffCodec::Take HandOffCodec::take(std::string& buffer, Message& message) {
    if (buffer.size() < HeaderSize)
        return Take::Incomplete;
    const std::uint32_t length = readLength(buffer, 1);
    // Checked before the size test, so an oversized header is refused as soon as its five bytes
    // are in.
    if (length > MaxPayload)
        return Take::Invalid;
    if (buffer.size() < HeaderSize + length)
        return Take::Incomplete;
    message.kind = buffer[0];
    message.payload = buffer.substr(HeaderSize, length);
    // Only the message taken is removed; bytes of a following message stay at the front for the
    // next call.
    buffer.erase(0, HeaderSize + length);
    return Take::Complete;
}

bool HandOffCodec::payloadLength(const std::string& buffer, std::size_t& length) {
    if (buffer.size() < HeaderSize)
        return false;
    length = readLength(buffer, 1);
    return true;
}

std::string HandOffCodec::encodeNames(const std::vector<std::string>& names) {
    std::string payload;
    for (const auto& name : names) {
        appendLength(payload, name.size());
        payload += name;
    }
    return payload;
}

bool HandOffCodec::decodeNames(const std::string& payload, std::vector<std::string>& names) {
    names.clear();
    std::size_t at = 0;
    while (at < payload.size()) {
        // A trailing fragment shorter than a length field makes the whole payload malformed; an
        // empty payload gives no names and true.
        if (payload.size() - at < LengthSize)
            return false;
        const std::uint32_t length = readLength(payload, at);
        at += LengthSize;
        if (payload.size() - at < length)
            return false;
        names.push_back(payload.substr(at, length));
        at += length;
    }
    return true;
}
