#include "app/hand_off_codec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Feeds arbitrary bytes, as a local client could send them, to the hand-off decoder.
// Whatever arrives, taking messages never reads beyond the buffer, every message taken
// encodes back to the bytes it came from, and names decoded from a payload encode back to
// that payload.

namespace {

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string buffer(reinterpret_cast<const char*>(data), size);
    HandOffCodec::Message message;
    while (true) {
        const std::string before = buffer;
        const HandOffCodec::Take take = HandOffCodec::take(buffer, message);
        if (take != HandOffCodec::Take::Complete) {
            check(buffer == before, "an incomplete or invalid message consumes nothing");
            break;
        }
        check(message.payload.size() <= HandOffCodec::MaxPayload, "payload limit");
        check(HandOffCodec::encode(message.kind, message.payload) + buffer == before,
              "message round trip");
        std::vector<std::string> names;
        if (HandOffCodec::decodeNames(message.payload, names))
            check(HandOffCodec::encodeNames(names) == message.payload, "names round trip");
    }
    return 0;
}
