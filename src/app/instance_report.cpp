#include "app/instance_report.h"

#include <cstdio>
#include <cstdlib>

void InstanceReport(const std::string& line) {
    if (!std::getenv("BREVLIN_INSTANCE_REPORT"))
        return;
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
