/*
 * Splits a Vorbis comment block with a bounds-checked reader and files each valid entry's UTF-8
 * value under its upper-cased key. It lists in repaired the keys of entries dropped or mended. The
 * vendor text is read and dropped.
 */
#include "tagging/vorbis_comment.h"

#include "tagging/tag_text.h"

#include <cstdint>

namespace {

// Reads the block from its start; every read checks that the bytes are there.
class BlockReader {
public:
    explicit BlockReader(const std::string& block) : m_block(block) {}

    // Four bytes, least significant first: 05 00 00 00 gives 5. The size minus m_at cannot wrap,
    // since no read moves m_at past the end.
    bool number(std::uint32_t& value) {
        if (m_block.size() - m_at < 4)
            return false;
        value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_block[m_at + i]);
        m_at += 4;
        return true;
    }

    bool text(std::string& value) {
        std::uint32_t length = 0;
        // The length is checked against the bytes left before substr runs.
        if (!number(length) || m_block.size() - m_at < length)
            return false;
        value = m_block.substr(m_at, length);
        m_at += length;
        return true;
    }

private:
    const std::string& m_block;
    std::size_t m_at = 0;
};

// A key is printable ASCII without "=" (0x20 to 0x7D); it compares without letter case.
bool upperKey(const std::string& key, std::string& upper) {
    if (key.empty())
        return false;
    upper = key;
    // A byte of 0x80 or more fails either way: a signed char holds it below 0x20, an unsigned one
    // above 0x7D. No key holds "=", as parse cuts before it.
    for (char& c : upper) {
        if (c < 0x20 || c > 0x7d)
            return false;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return true;
}

} // namespace

VorbisComment VorbisComment::parse(const std::string& block) {
    VorbisComment comment;
    BlockReader reader(block);
    std::string vendor;
    std::uint32_t count = 0;
    if (!reader.text(vendor) || !reader.number(count))
        return comment;
    std::string entry;
    // A count larger than the block holds stops at the first entry that cannot be read.
    for (std::uint32_t i = 0; i < count && reader.text(entry); ++i) {
        const std::size_t equals = entry.find('=');
        const std::string key = entry.substr(0, equals);
        std::string upper;
        if (equals == std::string::npos || !upperKey(key, upper)) {
            comment.repaired.push_back(TagText::fromUtf8(key).text);
            continue;
        }
        const std::string value = entry.substr(equals + 1);
        const TagText text = TagText::fromUtf8(value);
        comment.fields[upper].push_back(text.text);
        if (text.repaired)
            comment.repaired.push_back(key);
    }
    return comment;
}
