#pragma once

#include <string>
#include <vector>

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or 0 when the process is gone.
// Safe against the process being reaped while it is read.
char ProcessState(int processId);

// The live processes (not zombies) one of whose arguments is exactly `argument`: what
// still runs for a given file, whoever started it.
std::vector<int> ProcessesWithArgument(const std::string& argument);
