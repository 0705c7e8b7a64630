#pragma once

#include <string>

// Whether two paths name the same file: the same file on disk (through links too), or,
// for files that do not exist yet, the same absolute path.
bool SameFile(const std::string& first, const std::string& second);
// The path with its folder resolved (links, "..") where the folder exists; the name
// itself is not followed, since an output replaces a link rather than writing through it.
// Empty when the folder cannot be resolved.
std::string WithFolderResolved(const std::string& path);
