// A stand-in for the encoder with controlled timing and exit code. It takes the
// arguments the program gives lame (the last two are the input and the output), writes
// the output at once, then prints progress lines, FAKE_LAME_LINES of them (default 40),
// FAKE_LAME_DELAY_MS apart (default 10), and exits with FAKE_LAME_EXIT (default 0).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::ofstream(argv[argc - 1], std::ios::binary) << "fake encoder output";
    const int lines = setting("FAKE_LAME_LINES", 40);
    const int delay = setting("FAKE_LAME_DELAY_MS", 10);
    for (int line = 1; line <= lines; ++line) {
        std::printf("%5d/%d    (%d%%)|\n", line, lines, line * 100 / lines);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    return setting("FAKE_LAME_EXIT", 0);
}
