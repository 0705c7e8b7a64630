/*
 * Writes report lines on standard output in test builds, only when BREVLIN_INSTANCE_REPORT is set.
 */
#include "app/instance_report.h"

#ifdef BREVLIN_TEST_HOOKS

#include <cstdio>
#include <cstdlib>

bool InstanceReportEnabled() {
    static const bool enabled = std::getenv("BREVLIN_INSTANCE_REPORT") != nullptr;
    return enabled;
}

void InstanceReport(const std::string& line) {
    if (!InstanceReportEnabled())
        return;
    std::fputs((line + "\n").c_str(), stdout);
    // Flushed at once, so a watching test sees each line as it is written.
    std::fflush(stdout);
}

#endif
