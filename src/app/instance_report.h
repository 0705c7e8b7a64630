#pragma once

#include <string>

// With the environment variable BREVLIN_INSTANCE_REPORT set, the program prints what it
// decided and received on standard output, one line each, so tests with two real
// processes can follow it. Names go out as hexadecimal bytes (HexText). Only a build with
// the tests (BREVLIN_TEST_HOOKS) has the report; elsewhere it is nothing at all.
#ifdef BREVLIN_TEST_HOOKS
void InstanceReport(const std::string& line);
// Whether the report was asked for; read once.
bool InstanceReportEnabled();
#else
inline void InstanceReport(const char*) {}
inline void InstanceReport(const std::string&) {}
constexpr bool InstanceReportEnabled() {
    return false;
}
#endif
