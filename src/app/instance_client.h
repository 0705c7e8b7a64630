#pragma once

#include <chrono>
#include <string>
#include <vector>

// The second instance's side of the hand-off: asks the instance behind the socket who
// it is, and hands it the names only when it is this very program.
class InstanceClient {
public:
    // How long the running instance may take to answer; it answers from its event loop,
    // which keeps running during conversions.
    static constexpr int ReplyTimeoutMs = 30000;

    // How long a second instance keeps trying when nobody listens yet (the first instance
    // is still starting) or its connection is closed before the names went over (the
    // running instance turned it away among a crowd of other peers).
    static constexpr std::chrono::milliseconds DefaultRetryTime{10000};
    static constexpr std::chrono::milliseconds RetryPause{100};

    // Whether the running instance took and acknowledged the names, all in one message
    // and in their order (none at all brings it to the front). The names are sent once at
    // most: a connection lost after they went over is not tried again.
    static bool handOff(const std::string& socketPath, const std::string& ownExecutable,
                        const std::vector<std::string>& names,
                        std::chrono::milliseconds retryTime = DefaultRetryTime);
};
