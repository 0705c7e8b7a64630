/*
 * Reads and edits an INI settings file. The content is split into line records with byte ranges
 * and cached until a stat stamp shows a change. Each write splices one line into a copy of the
 * content and replaces the whole file through SafeFileWriter. Writes made between beginUpdate and
 * endUpdate become one replacement at the outermost end. Sections and keys match without ASCII
 * case, and only the first matching section and key count. A file that exists but could not be
 * read is not overwritten; the write throws IniWriteError instead.
 */
#include "util/ini_file.h"

#include "util/case_insensitive.h"
#include "util/regular_file.h"
#include "util/safe_file_writer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string unquoted(const std::string& value) {
    // Only a pair of the same quote kind is removed, once; a value of one quote character stays.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Cuts a UTF-8 text to at most maxBytes without splitting a character.
std::string limited(const std::string& value, std::size_t maxBytes) {
    if (value.size() <= maxBytes)
        return value;
    // The cut steps back over continuation bytes to the lead of the character it would split.
    // value[cut] exists because the value is longer than maxBytes.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    return value.substr(0, cut);
}

// A file that is not an ordinary file, or is larger than any settings file could be,
// reads as an empty one.
std::string fileContent(const std::string& path, RegularFile::Status& status) {
    RegularFile::Content content = RegularFile::read(path, IniFile::MaxFileSize);
    status = content.status;
    return std::move(content.bytes);
}

} // namespace

// The file split into lines, each remembered by its byte range so that a write can
// splice the new text in and leave everything else untouched.
struct IniFile::Lines {
    struct Line {
        std::size_t begin = 0; // first byte of the line
        std::size_t end = 0;   // one past the last byte before the line end
        std::size_t next = 0;  // first byte of the following line
        bool isSection = false;
        std::string name;  // section name or key name, trimmed
        std::string value; // raw value after "=", untrimmed
    };

    RegularFile::Status status = RegularFile::Status::Missing;
    std::string content;
    std::vector<Line> lines;
    std::string lineEnd = "\n";

    void parse() {
        std::size_t pos = 0;
        while (pos < content.size()) {
            Line line;
            line.begin = pos;
            std::size_t newline = content.find('\n', pos);
            line.next = newline == std::string::npos ? content.size() : newline + 1;
            line.end = newline == std::string::npos ? content.size() : newline;
            // end excludes a CR before the LF, so the CR stays when a line's text is replaced.
            if (line.end > line.begin && content[line.end - 1] == '\r')
                --line.end;
            // The line end becomes CRLF once any line ends in CR LF, so lines added later match
            // it. Otherwise it stays LF.
            if (newline != std::string::npos && line.end < newline)
                lineEnd = "\r\n";
            describe(line);
            lines.push_back(line);
            pos = line.next;
        }
    }

    void describe(Line& line) const {
        const std::string text = trimmed(content.substr(line.begin, line.end - line.begin));
        // A line starting with "[" is a section even without "]": "[ Main ]" and "[Main" both give
        // Main.
        if (!text.empty() && text.front() == '[') {
            const auto close = text.find(']');
            line.isSection = true;
            line.name =
                trimmed(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            return;
        }
        const auto equals = text.find('=');
        // The npos test comes first, so front() never runs on an empty line. Lines starting with
        // ";" and lines without "=" keep an empty name, and every lookup skips them.
        if (equals == std::string::npos || text.front() == ';')
            return;
        line.name = trimmed(text.substr(0, equals));
        line.value = text.substr(equals + 1);
    }

    // Index of the first line of the first matching section's body, or npos.
    std::size_t sectionBody(const std::string& section) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].isSection && equalsNoCase(lines[i].name, section))
                return i + 1;
        return std::string::npos;
    }

    std::size_t keyLine(const std::string& section, const std::string& key) const {
        const std::size_t body = sectionBody(section);
        if (body == std::string::npos)
            return std::string::npos;
        for (std::size_t i = body; i < lines.size() && !lines[i].isSection; ++i)
            if (!lines[i].name.empty() && equalsNoCase(lines[i].name, key))
                return i;
        return std::string::npos;
    }
};

IniFile::IniFile(std::string path) : m_path(std::move(path)) {}

bool IniFile::mayReplace(RegularFile::Status status) {
    // Only a file that was read or is missing may be replaced; any other status means content
    // would be lost.
    return status == RegularFile::Status::Read || status == RegularFile::Status::Missing;
}

std::string IniFile::readProblem() const {
    const RegularFile::Status status = lines().status;
    return mayReplace(status) ? std::string() : RegularFile::problem(m_path, status, MaxFileSize);
}

bool IniFile::Stamp::operator==(const Stamp& other) const {
    // A rename replacement changes the inode even when size and time match.
    return exists == other.exists && device == other.device && inode == other.inode &&
           size == other.size && seconds == other.seconds && nanoseconds == other.nanoseconds;
}

IniFile::Stamp IniFile::stampOf(const std::string& path) {
    Stamp stamp;
    struct stat info;
    // A file that cannot be stat'ed gives the default stamp, so a file that appears or vanishes
    // counts as changed.
    if (::stat(path.c_str(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = static_cast<unsigned long long>(info.st_size);
    stamp.seconds = info.st_mtim.tv_sec;
    stamp.nanoseconds = info.st_mtim.tv_nsec;
    return stamp;
}

// The parsed file, read again when another writer changed it (every write here replaces
// the file, so its inode changes too).
const IniFile::Lines& IniFile::lines() const {
    // Inside an update the cache serves without a stat, so every read sees the pending writes not
    // yet on disk.
    if (m_updateDepth > 0 && m_lines)
        return *m_lines;
    const Stamp stamp = stampOf(m_path);
    if (!m_lines || !(stamp == m_stamp)) {
        auto lines = std::make_shared<Lines>();
        lines->content = fileContent(m_path, lines->status);
        lines->parse();
        m_lines = std::move(lines);
        m_stamp = stamp;
    }
    return *m_lines;
}

void IniFile::store(std::string content) {
    // A file that is there but could not be read would lose everything it holds.
    if (!mayReplace(lines().status))
        throw IniWriteError(m_path);
    auto lines = std::make_shared<Lines>();
    lines->status = RegularFile::Status::Read;
    lines->content = std::move(content);
    lines->parse();
    m_lines = std::move(lines);
    // Inside an update only the cache changes; endUpdate writes the last content once.
    if (m_updateDepth > 0) {
        m_updatePending = true;
        return;
    }
    if (SafeFileWriter::replace(m_path, m_lines->content)) {
        // The cache is dropped so the next read parses what is on disk. A true result from replace
        // counts as failure.
        m_lines.reset();
        throw IniWriteError(m_path);
    }
    // The stamp of the file just written is kept, so the next read does not parse this write
    // again.
    m_stamp = stampOf(m_path);
}

void IniFile::beginUpdate() {
    // The outermost call loads the cache, so the stat-free reads and stores that follow start from
    // the file's current content.
    if (m_updateDepth++ == 0)
        lines();
}

void IniFile::endUpdate() {
    // An end without a begin is ignored, and only the outermost end with pending writes stores.
    if (m_updateDepth == 0 || --m_updateDepth > 0 || !m_updatePending)
        return;
    m_updatePending = false;
    // The content is copied into store's parameter before store calls lines(), so it survives even
    // if that call rereads the file.
    store(m_lines->content);
}

bool IniFile::exists() const {
    return ::access(m_path.c_str(), F_OK) == 0;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    const Lines& lines = this->lines();
    const std::size_t index = lines.keyLine(section, key);
    if (index == std::string::npos)
        return defaultValue;
    return limited(unquoted(trimmed(lines.lines[index].value)), MaxValueLength);
}

long IniFile::readInteger(const std::string& section, const std::string& key,
                          long defaultValue) const {
    const std::string text = readString(section, key, std::string());
    if (text.empty())
        return defaultValue;
    const char* start = text.c_str();
    const bool negative = *start == '-';
    if (*start == '-' || *start == '+')
        ++start;
    int base = 10;
    // The sign and a 0x prefix are taken here, so "-0x10" gives -16 and "+7" gives 7.
    if (start[0] == '0' && (start[1] == 'x' || start[1] == 'X')) {
        base = 16;
        start += 2;
    }
    if (!std::isxdigit(static_cast<unsigned char>(*start)) ||
        (base == 10 && !std::isdigit(static_cast<unsigned char>(*start))))
        return defaultValue;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(start, &end, base);
    if (errno == ERANGE || *end != '\0') // "7abc" is no integer either
        return defaultValue;
    return negative ? -value : value;
}

bool IniFile::readBool(const std::string& section, const std::string& key,
                       bool defaultValue) const {
    // Any integer other than 0 is true; a text such as "yes" is no integer and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::hasKey(const std::string& section, const std::string& key) const {
    return lines().keyLine(section, key) != std::string::npos;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : lines().lines)
        if (line.isSection)
            names.push_back(line.name);
    return names;
}

std::vector<std::string> IniFile::keyNames(const std::string& section) const {
    const Lines& lines = this->lines();
    std::vector<std::string> names;
    const std::size_t body = lines.sectionBody(section);
    // A missing section makes body npos, so the loop never runs and the list is empty.
    for (std::size_t i = body; i < lines.lines.size() && !lines.lines[i].isSection; ++i)
        if (!lines.lines[i].name.empty())
            names.push_back(lines.lines[i].name);
    return names;
}

void IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) {
    const Lines& lines = this->lines();
    std::string content = lines.content;
    const std::string entry = key + "=" + value;
    const std::size_t index = lines.keyLine(section, key);
    if (index != std::string::npos) {
        const auto& line = lines.lines[index];
        // Only the line's text is replaced, so its line end and every other byte stay; the key
        // takes the spelling passed in.
        content.replace(line.begin, line.end - line.begin, entry);
    } else if (const std::size_t body = lines.sectionBody(section); body != std::string::npos) {
        // After the section's last non-blank line, so blank separators stay in place.
        std::size_t last = body - 1;
        for (std::size_t i = body; i < lines.lines.size() && !lines.lines[i].isSection; ++i)
            if (lines.lines[i].end > lines.lines[i].begin &&
                !trimmed(content.substr(lines.lines[i].begin,
                                        lines.lines[i].end - lines.lines[i].begin))
                     .empty())
                last = i;
        // For [A], x=1, a blank line and [B], writing y into A puts y=1 and a line end right after
        // x=1. An empty section leaves last on its header. When that line ends the file without a
        // line end, the line end goes before the entry instead.
        const auto& line = lines.lines[last];
        const bool hasLineEnd = line.next > line.end;
        const std::string insertion = hasLineEnd ? entry + lines.lineEnd : lines.lineEnd + entry;
        content.insert(hasLineEnd ? line.next : line.end, insertion);
    } else {
        // A last line without a line end gets one first, so the new header starts its own line.
        if (!content.empty() && content.back() != '\n')
            content += lines.lineEnd;
        content += "[" + section + "]" + lines.lineEnd + entry + lines.lineEnd;
    }
    store(std::move(content));
}

void IniFile::writeInteger(const std::string& section, const std::string& key, long value) {
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    // 1 and 0 read back through readBool's nonzero test.
    writeString(section, key, value ? "1" : "0");
}

IniWriteError::IniWriteError(const std::string& path)
    : std::runtime_error("Unable to write to " + path) {}
