/*
 * Trims from both ends by moving two indices inward past blank and control bytes, then copies what
 * lies between.
 */
#include "util/trim_blanks.h"

namespace {

bool isBlankOrControl(char c) {
    // The unsigned cast keeps bytes 0x80 and above, used by multi-byte UTF-8, above 0x20.
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

std::string TrimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}
