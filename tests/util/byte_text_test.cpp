/*
 * Checks that ByteText carries any byte string through a QString and back unchanged, including
 * invalid UTF-8 and an embedded NUL. Well-formed UTF-8 must still decode to the same text that
 * QString::fromUtf8 gives.
 */
#include "util/byte_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteText, EveryByteStringComesBackUnchanged) {
    const std::string cases[] = {
        "/home/u/Music",
        "/home/u/Musik f\xc3\xbcr dich",        // UTF-8
        "/home/u/Musik f\xfcr dich",            // Latin-1
        "/x/\xff\xfe\x80\xc0\xaf",              // never valid, overlong
        "/x/\xed\xa0\x80",                      // an encoded surrogate
        "/x/\xf0\x9f\x8e\xb5 \xf4\x90\x80\x80", // a valid emoji, then beyond U+10FFFF
        "/x/\xe2\x82",                          // cut short
        std::string("a\0b", 3),
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(ByteText::toBytes(ByteText::toText(bytes)), bytes) << bytes;
    // A lossless round trip alone would also pass with a private escaping for every byte, so these
    // lines pin that valid UTF-8 becomes real characters.
    EXPECT_EQ(ByteText::toText("f\xc3\xbcr"), QString::fromUtf8("f\xc3\xbcr"));
    EXPECT_EQ(ByteText::toText("\xf0\x9f\x8e\xb5"), QString::fromUtf8("\xf0\x9f\x8e\xb5"));
    EXPECT_EQ(ByteText::toBytes(QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe4\xb8\x96")),
              "Gr\xc3\xbc\xc3\x9f \xe4\xb8\x96");
    EXPECT_EQ(ByteText::toBytes(QString(QChar(0xD800))), "\xef\xbf\xbd");
}

} // namespace
