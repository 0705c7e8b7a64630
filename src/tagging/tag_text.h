#pragma once

#include <string>

namespace TagLib {
class String;
}

// A tag text as UTF-8, whatever Unicode encoding the tag stores it in. Some taggers write
// other encodings or broken text: what is no part of valid text of the stored encoding
// (a byte outside a valid UTF-8 sequence, a lone UTF-16 surrogate) is read as U+FFFD, so
// the readable rest of a field is kept, and the text says that it was repaired.
struct TagText {
    std::string text;
    bool repaired = false;

    static TagText fromUtf8(const std::string& bytes);
    // UTF-16 with its byte order given; a byte order mark is a character like any other,
    // and an odd last byte is left out.
    static TagText fromUtf16(const std::string& bytes, bool bigEndian);
    // TagLib keeps the UTF-16 code units of a text as it read them, lone surrogates
    // included, and gives an empty text when asked for UTF-8 of such a text.
    static TagText fromTagLib(const TagLib::String& text);
};
