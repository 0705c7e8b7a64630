#pragma once

#include <string>

// With the environment variable BREVLIN_INSTANCE_REPORT set, the program prints what it
// decided and received on standard output, one line each, so tests with two real
// processes can follow it. Names go out as hexadecimal bytes (InstanceReportHex).
void InstanceReport(const std::string& line);
std::string InstanceReportHex(const std::string& bytes);
