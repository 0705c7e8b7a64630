#pragma once

#include <string>

// Whether two paths name the same file: the same file on disk (through links too), or,
// for files that do not exist yet, the same absolute path.
bool SameFile(const std::string& first, const std::string& second);
