#pragma once

#include <QString>
#include <string>

// Converts the byte strings the program keeps (UTF-8 as a rule) to and from the texts of
// the controls without losing a byte. A byte that is no part of valid UTF-8, as in a
// folder name written under another encoding, is carried through the text as the lone
// surrogate U+DC80 to U+DCFF and comes back as that byte.
class ByteText {
public:
    static QString toText(const std::string& bytes);
    static std::string toBytes(const QString& text);
};
