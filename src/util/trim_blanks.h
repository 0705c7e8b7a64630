#pragma once

#include <string>

// The text without leading and trailing blanks and control characters (every byte up to
// and including the blank, 0x20). Bytes of multi-byte UTF-8 characters are never removed.
std::string TrimBlanks(const std::string& text);
