#pragma once

#include <string>

// Bytes as lower-case hexadecimal digits, the way the fake child programs take exact bytes
// on their command line.
std::string HexText(const std::string& bytes);
