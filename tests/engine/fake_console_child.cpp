// A stand-in for the encoder with exactly controlled output, exit codes and timing.
// Usage: fake_console_child <mode> [value]
//   exit N            exits with status N
//   signal N          ends itself with signal N
//   bytes HEX         writes the bytes given in hex to standard output, exits 0
//   fail TEXT         writes TEXT and a line end to standard error, exits 3
//   cat               copies standard input to standard output until its end, exits 0
//   flood             writes to standard output until a broken pipe ends it
//   interleave N      writes N lines, alternating standard output and standard error
//   big N             writes N bytes of "x" without any line end
//   args              prints "arg:" and the hex bytes of every argument, one per line
//   ready             prints "ready", then waits until it is killed
//   nice              prints its own nice value
//   family FIFO       starts a grandchild, prints nothing, and both wait for FIFO
//   quiet FIFO        prints nothing and exits once FIFO has been opened and closed
//   linger FIFO       closes its output at once, then waits for FIFO like "quiet"
//   halves FIFO       prints "first", waits for FIFO, prints "last" and exits
//   grandchild FIFO   starts a grandchild holding the output, which waits for FIFO and
//                     then prints "grandchild done"; the child prints "child done"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(fd, text.data() + done, text.size() - done);
        if (count <= 0)
            std::exit(90);
        done += static_cast<std::size_t>(count);
    }
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string unhex(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

void waitForFifo(const char* fifo) {
    const int fd = ::open(fifo, O_RDONLY);
    char buffer[64];
    while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const char* value = argc > 2 ? argv[2] : "0";
    if (mode == "exit")
        return std::atoi(value);
    if (mode == "signal") {
        std::signal(std::atoi(value), SIG_DFL);
        ::raise(std::atoi(value));
    }
    if (mode == "bytes")
        writeAll(1, unhex(value));
    if (mode == "fail") {
        writeAll(2, std::string(value) + "\n");
        return 3;
    }
    if (mode == "cat") {
        char buffer[4096];
        for (ssize_t count; (count = ::read(0, buffer, sizeof buffer)) > 0;)
            writeAll(1, std::string(buffer, static_cast<std::size_t>(count)));
    }
    if (mode == "flood") {
        std::signal(SIGPIPE, SIG_DFL);
        const std::string block(4096, 'x');
        for (;;)
            writeAll(1, block);
    }
    if (mode == "interleave")
        for (int i = 1; i <= std::atoi(value); ++i)
            writeAll(i % 2 ? 1 : 2, (i % 2 ? "out " : "err ") + std::to_string(i) + "\n");
    if (mode == "big") {
        const std::string block(4096, 'x');
        for (long left = std::atol(value); left > 0; left -= static_cast<long>(block.size()))
            writeAll(1, block.substr(0, static_cast<std::size_t>(std::min<long>(left, 4096))));
    }
    if (mode == "args")
        for (int i = 2; i < argc; ++i)
            writeAll(1, "arg:" + hex(argv[i]) + "\n");
    if (mode == "ready") {
        writeAll(1, "ready\n");
        for (;;)
            ::pause();
    }
    if (mode == "nice")
        writeAll(1, std::to_string(::getpriority(PRIO_PROCESS, 0)) + "\n");
    if (mode == "family") {
        ::fork();
        waitForFifo(value);
    }
    if (mode == "quiet")
        waitForFifo(value);
    if (mode == "linger") {
        ::close(1);
        ::close(2);
        waitForFifo(value);
    }
    if (mode == "halves") {
        writeAll(1, "first\n");
        waitForFifo(value);
        writeAll(1, "last\n");
    }
    if (mode == "grandchild") {
        if (::fork() == 0) {
            waitForFifo(value);
            writeAll(1, "grandchild done\n");
            return 0;
        }
        writeAll(1, "child done\n");
    }
    return 0;
}
