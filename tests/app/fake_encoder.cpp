// A stand-in for the encoder in tests. It appends its arguments, one per line, to the
// file named by FAKE_ENCODER_LOG; prints FAKE_ENCODER_PRINT (with "|" as line break);
// writes its last argument as a file when FAKE_ENCODER_WRITE is set; waits up to
// FAKE_ENCODER_WAIT seconds (for a kill); and exits with FAKE_ENCODER_EXIT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

int main(int argc, char** argv) {
    if (FILE* log = std::fopen(setting("FAKE_ENCODER_LOG"), "a")) {
        for (int i = 1; i < argc; ++i)
            std::fprintf(log, "%s\n", argv[i]);
        std::fprintf(log, "--end--\n");
        std::fclose(log);
    }
    if (*setting("FAKE_ENCODER_WRITE") && argc > 1)
        if (FILE* output = std::fopen(argv[argc - 1], "w")) {
            std::fputs("partial output", output);
            std::fclose(output);
        }
    std::string text = setting("FAKE_ENCODER_PRINT");
    for (char& c : text)
        if (c == '|')
            c = '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    for (int second = std::atoi(setting("FAKE_ENCODER_WAIT")); second > 0; --second)
        ::sleep(1);
    return std::atoi(setting("FAKE_ENCODER_EXIT"));
}
