#include "app/instance_report.h"

#include <cstdio>
#include <cstdlib>

void InstanceReport(const std::string& line) {
    if (!std::getenv("BREVLIN_INSTANCE_REPORT"))
        return;
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string InstanceReportHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
