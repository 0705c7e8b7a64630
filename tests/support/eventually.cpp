/*
 * Polls the condition every 5 ms until it holds or 60 seconds from the call have passed, checking
 * once more after each sleep.
 */
#include "eventually.h"

#include <chrono>
#include <thread>

bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
