// A stand-in for the encoder with controlled timing and exit code. It takes the
// arguments the program gives lame (the last two are the input and the output), writes
// the output at once, then prints progress lines, FAKE_LAME_LINES of them (default 40),
// FAKE_LAME_DELAY_MS apart (default 10), and exits with FAKE_LAME_EXIT (default 0).
// With FAKE_LAME_GATE naming a FIFO it waits, after its lines, until someone opens the
// FIFO for writing and closes it again (or it is killed); FAKE_LAME_GATED limits that to
// inputs whose path holds the given text. With FAKE_LAME_NAME_LINE set it says its input
// first ("Input: <path>"), so a log shows whose lines it holds.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace {

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : fallback;
}

void waitAtTheGate(const char* input) {
    const char* gate = std::getenv("FAKE_LAME_GATE");
    const char* gated = std::getenv("FAKE_LAME_GATED");
    if (!gate || (gated && !std::strstr(input, gated)))
        return;
    const int fd = ::open(gate, O_RDONLY);
    char byte;
    while (fd >= 0 && ::read(fd, &byte, 1) > 0) {
    }
    if (fd >= 0)
        ::close(fd);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    std::ofstream(argv[argc - 1], std::ios::binary) << "fake encoder output";
    if (std::getenv("FAKE_LAME_NAME_LINE"))
        std::printf("Input: %s\n", argv[argc - 2]);
    const int lines = setting("FAKE_LAME_LINES", 40);
    const int delay = setting("FAKE_LAME_DELAY_MS", 10);
    for (int line = 1; line <= lines; ++line) {
        std::printf("%5d/%d    (%d%%)|\n", line, lines, line * 100 / lines);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    waitAtTheGate(argv[argc - 2]);
    return setting("FAKE_LAME_EXIT", 0);
}
