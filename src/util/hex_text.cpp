/*
 * Writes each byte as two lower-case hex digits, high half first: 0x3A gives "3a".
 */
#include "util/hex_text.h"

std::string HexText(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
