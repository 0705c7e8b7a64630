/*
 * Tests VorbisComment::parse on comment blocks built by hand. number writes a 32-bit value as four
 * little-endian bytes, text prefixes a string with its length, and block lays out vendor v, an
 * entry count and the entries in that form. Each case compares the parsed fields and the list of
 * repaired or dropped keys.
 */
#include "tagging/vorbis_comment.h"

#include <gtest/gtest.h>

namespace {

std::string number(std::uint32_t value) {
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string text(const std::string& value) {
    return number(static_cast<std::uint32_t>(value.size())) + value;
}

// A block with the vendor "v" and the given entries, the count saying how many.
std::string block(const std::vector<std::string>& entries) {
    // For example, block({"a=b"}) gives 01 00 00 00 v, then 01 00 00 00, then 03 00 00 00 a=b.
    std::string bytes = text("v") + number(static_cast<std::uint32_t>(entries.size()));
    for (const auto& entry : entries)
        bytes += text(entry);
    return bytes;
}

TEST(VorbisComment, ReadsEntriesRepairsValuesAndLeavesOutInvalidKeys) {
    struct Case {
        const char* name;
        std::string block;
        VorbisComment::Fields fields;
        std::vector<std::string> repaired;
    };
    // Keys fold to upper case and collect their values in entry order, and a value keeps any later
    // equals sign.
    const std::string sound = block({"title=One", "Title=Two", "ARTIST=A=B", "COMMENT="});
    const Case cases[] = {
        {"keys without case, values in order",
         sound,
         {{"TITLE", {"One", "Two"}}, {"ARTIST", {"A=B"}}, {"COMMENT", {""}}},
         {}},
        {"values that are not UTF-8",
         block({"TITLE=a\xe9z", "COMPOSER=ab\xc3", "ALBUM=\xf0\x9f\x8e\xb5", "GENRE=\xed\xa0\x80",
                "x=\xef\xbb\xbfy"}),
         {{"TITLE", {"a\uFFFDz"}},
          {"COMPOSER", {"ab\uFFFD"}},
          {"ALBUM", {"\xf0\x9f\x8e\xb5"}},
          {"GENRE", {"\uFFFD\uFFFD\uFFFD"}},
          {"X", {"\xef\xbb\xbfy"}}},
         {"TITLE", "COMPOSER", "GENRE"}},
        {"entries without a valid key",
         block({"T\xcdTULO=x", "NOEQUALS", "=empty key", "TAB\tKEY=y", "KEPT=z"}),
         {{"KEPT", {"z"}}},
         {"T\uFFFDTULO", "NOEQUALS", "", "TAB\tKEY"}},
        {"cut short in an entry",
         sound.substr(0, sound.size() - 3),
         {{"TITLE", {"One", "Two"}}, {"ARTIST", {"A=B"}}},
         {}},
        {"a count beyond the entries",
         text("v") + number(50) + text("TITLE=One"),
         {{"TITLE", {"One"}}},
         {}},
        {"cut short in the vendor", sound.substr(0, 3), {}, {}},
        {"no block", "", {}, {}},
    };
    // A block that is cut short keeps the entries read before the cut. The sound case loses its
    // last entry, COMMENT=, and a count of 50 stops at the one entry present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VorbisComment comment = VorbisComment::parse(c.block);
        EXPECT_EQ(comment.fields, c.fields);
        EXPECT_EQ(comment.repaired, c.repaired);
    }
}

} // namespace
