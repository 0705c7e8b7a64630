#pragma once

#include <string>

// Bytes as lower-case hexadecimal digits: exact bytes as plain text on one line.
std::string HexText(const std::string& bytes);
