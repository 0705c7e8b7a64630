#pragma once

#include <string>

// With the environment variable BREVLIN_INSTANCE_REPORT set, the program prints what it
// decided and received on standard output, one line each, so tests with two real
// processes can follow it. Names go out as hexadecimal bytes (HexText).
void InstanceReport(const std::string& line);
// Whether the report was asked for; read once.
bool InstanceReportEnabled();
