/*
 * Turns a pattern such as "<artist>/<album>/<track> <title>" into a relative output path built
 * from a file's tags. The constructor splits the pattern at "/" into names and parses each name
 * into alternating text and placeholder pieces. relativePath fills each name with values taken
 * from the tags, or from the input's name, and replaces "/" and NUL in those values. It drops the
 * text around empty values, strips leading dots and cuts each name to a byte limit. Empty folders
 * vanish, an empty file name falls back to the input's name, and Extension is appended.
 */
#include "engine/file_name_pattern.h"

#include "tagging/tag_fields.h"
#include "util/path_text.h"
#include "util/trim_blanks.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const Placeholders[] = {"artist", "albumartist", "album", "title",   "track",
                                    "disc",   "year",        "genre", "filename"};

bool isPlaceholder(const std::string& name) {
    return std::find(std::begin(Placeholders), std::end(Placeholders), name) !=
           std::end(Placeholders);
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A value is one name: its "/" would open a folder, its NUL end the path.
std::string withoutSeparators(std::string value) {
    std::replace(value.begin(), value.end(), '/', '_');
    std::replace(value.begin(), value.end(), '\0', '_');
    return TrimBlanks(value);
}

// The longest start of text of at most maxBytes bytes that ends between two UTF-8
// characters.
std::string cutAtCharacter(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = maxBytes;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so that the cut falls before a lead
    // byte; for "aé" (61 C3 A9) with maxBytes 2, text[2] is A9, so the result is "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

FileNamePattern::FileNamePattern(const std::string& pattern) {
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = pattern.find('/', start);
        // When no slash is left, the length slash - start wraps around and substr stops at the
        // end; "a//b" gives an empty middle name.
        m_names.push_back(parseName(pattern.substr(start, slash - start)));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
}

FileNamePattern::Name FileNamePattern::parseName(const std::string& text) {
    // A name starts with one empty text piece, so text pieces sit at even indexes and placeholders
    // at odd ones.
    Name name{Piece{}};
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        const std::size_t close =
            open == std::string::npos ? std::string::npos : text.find('>', open);
        const std::string inside = close == std::string::npos
                                       ? std::string()
                                       : lowerCase(text.substr(open + 1, close - open - 1));
        // An unknown or unclosed tag stays literal; "<x>y" keeps "<", then finds no further '<'
        // and appends "x>y". Matching ignores case, so "<Artist>" counts.
        if (close == std::string::npos || !isPlaceholder(inside)) {
            // Text up to and including the "<" that starts no placeholder.
            const std::size_t end = open == std::string::npos ? text.size() : open + 1;
            name.back().text += text.substr(at, end - at);
            at = end;
            continue;
        }
        name.back().text += text.substr(at, open - at);
        // Pieces alternate: text, placeholder, text, ...; a text may be empty.
        name.push_back({true, inside});
        name.push_back({});
        at = close + 1;
    }
    return name;
}

bool FileNamePattern::isEmpty() const {
    return std::all_of(m_names.begin(), m_names.end(), [](const Name& name) {
        // An empty pattern parses into one empty name, so it is empty too.
        return name.size() == 1 && TrimBlanks(name.front().text).empty();
    });
}

std::string FileNamePattern::trackText(const std::string& number, const std::string& count) {
    if (!isNumber(number))
        return number;
    // Pads a numeric track to two digits, or to the digits of the count without its leading zeros:
    // "7" with count "120" gives "007", with "012" gives "07". A non-numeric track such as "7/12"
    // is returned unchanged.
    const std::string significant =
        isNumber(count) ? count.substr(std::min(count.find_first_not_of('0'), count.size()))
                        : std::string();
    const std::size_t width = std::max<std::size_t>(2, significant.size());
    return number.size() >= width ? number : std::string(width - number.size(), '0') + number;
}

std::string FileNamePattern::discNumber(const TTagRec& tags) {
    // "2/3" gives "2"; without a slash the whole PartOfSet is used.
    return TrimBlanks(tags.PartOfSet.substr(0, tags.PartOfSet.find('/')));
}

bool FileNamePattern::severalDiscs(const TTagRec& tags) {
    const auto slash = tags.PartOfSet.find('/');
    // The total comes from PartOfSetCount, or from after the slash when that is empty. At most
    // nine digits are parsed, behind a "0" so that stoul never sees an empty text.
    const std::string total = TrimBlanks(!tags.PartOfSetCount.empty() || slash == std::string::npos
                                             ? tags.PartOfSetCount
                                             : tags.PartOfSet.substr(slash + 1));
    return isNumber(total) && std::stoul("0" + total.substr(0, 9)) > 1;
}

bool FileNamePattern::namesDisc() const {
    return std::any_of(m_names.begin(), m_names.end(), [](const Name& name) {
        return std::any_of(name.begin(), name.end(), [](const Piece& piece) {
            return piece.placeholder && piece.text == "disc";
        });
    });
}

std::string FileNamePattern::value(const std::string& placeholder, const TTagRec& tags,
                                   const std::string& inputPath, bool discBeforeTrack) {
    if (placeholder == "artist")
        return tags.Artist;
    if (placeholder == "albumartist")
        return tags.Band;
    if (placeholder == "album")
        return tags.Album;
    if (placeholder == "title")
        return tags.Title;
    if (placeholder == "track") {
        const std::string track = trackText(tags.TrackNo, tags.TrackCount);
        const std::string disc = discNumber(tags);
        // Both must be present: track "07" with PartOfSet "2/3" gives "2-07".
        return discBeforeTrack && !track.empty() && !disc.empty() ? disc + "-" + track : track;
    }
    if (placeholder == "disc")
        return tags.PartOfSet;
    if (placeholder == "year")
        return tags.Year;
    if (placeholder == "genre")
        return tags.Genre;
    // "filename" ends up here.
    return TagFields::baseName(inputPath);
}

// The text between two placeholders stays when both have a value. When the one after it
// is empty, it joins its left neighbour to the next placeholder that has a value, and the
// texts up to that one go: "<a> - <b> - <c>" without b gives "a - c".
std::string FileNamePattern::filledName(const Name& name, const TTagRec& tags,
                                        const std::string& inputPath, bool discBeforeTrack) {
    std::vector<std::string> values;
    // Placeholders sit at odd indexes, so values[k] belongs to name[2k+1] and text k is name[2k].
    for (std::size_t i = 1; i < name.size(); i += 2)
        values.push_back(withoutSeparators(value(name[i].text, tags, inputPath, discBeforeTrack)));
    const auto filled = [&values](std::size_t k) { return !values[k].empty(); };
    const std::size_t count = values.size();
    std::string text;
    for (std::size_t k = 0; k <= count; ++k) {
        // Text k lies between value k-1 (none for k == 0) and value k (none for k == count).
        const bool leftKept = k == 0 || filled(k - 1);
        const bool rightKept = k == count || filled(k);
        bool keep = leftKept && rightKept;
        // The last value empty: "<a> - <b>" without b finds no later value, so " - " goes and the
        // result is "a". "(<a>)" without a drops both brackets.
        if (!keep && k > 0 && filled(k - 1))
            for (std::size_t later = k + 1; later < count && !keep; ++later)
                keep = filled(later);
        if (keep)
            text += name[2 * k].text;
        if (k < count)
            text += values[k];
    }
    return text;
}

std::string FileNamePattern::cleanName(const std::string& name, std::size_t maxBytes) {
    // Trims again after the cut, which can leave blanks at the end.
    std::string clean = TrimBlanks(name);
    // A leading dot hides the file, and "." and ".." are no names of their own.
    while (!clean.empty() && clean.front() == '.')
        clean = TrimBlanks(clean.substr(1));
    return TrimBlanks(cutAtCharacter(clean, maxBytes));
}

std::string FileNamePattern::relativePath(const TTagRec& tags, const std::string& inputPath,
                                          bool discBeforeTrack) const {
    // A pattern that names the disc itself shows it where it says.
    discBeforeTrack = discBeforeTrack && !namesDisc();
    std::string path;
    // Every name but the last is a folder; an empty folder is skipped, so no "//" appears.
    for (std::size_t i = 0; i + 1 < m_names.size(); ++i) {
        const std::string folder =
            cleanName(filledName(m_names[i], tags, inputPath, discBeforeTrack), MaxNameBytes);
        if (!folder.empty())
            path += folder + "/";
    }
    // Keeps room for Extension inside MaxNameBytes.
    const std::size_t maxFileBytes = MaxNameBytes - std::char_traits<char>::length(Extension);
    std::string file =
        cleanName(filledName(m_names.back(), tags, inputPath, discBeforeTrack), maxFileBytes);
    // When the filled name cleans to nothing, the input's base name is tried, then
    // nameOf(inputPath).
    if (file.empty())
        file = cleanName(withoutSeparators(TagFields::baseName(inputPath)), maxFileBytes);
    if (file.empty())
        file = cleanName(nameOf(inputPath), maxFileBytes);
    return path + file + Extension;
}
