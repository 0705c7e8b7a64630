#include "process_state.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>

char ProcessState(int processId) {
    // Plain calls, not a stream: a process reaped between the open and the read makes the
    // read fail with ESRCH, which a stream turns into an exception.
    std::string content;
    const int fd = ::open(("/proc/" + std::to_string(processId) + "/stat").c_str(), O_RDONLY);
    if (fd >= 0) {
        char buffer[512];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            content.assign(buffer, static_cast<std::size_t>(got));
        ::close(fd);
    }
    const auto close = content.rfind(')');
    return close == std::string::npos || close + 2 >= content.size() ? 0 : content[close + 2];
}
