#pragma once

#include <string>
#include <vector>

// The second instance's side of the hand-off: asks the instance behind the socket who
// it is, and hands it the names only when it is this very program.
class InstanceClient {
public:
    // How long the running instance may take to answer; it answers from its event loop,
    // which keeps running during conversions.
    static constexpr int ReplyTimeoutMs = 30000;

    // Whether the running instance took and acknowledged the names, all in one message
    // and in their order (none at all brings it to the front).
    static bool handOff(const std::string& socketPath, const std::string& ownExecutable,
                        const std::vector<std::string>& names);
};
