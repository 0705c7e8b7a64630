#pragma once

#include "tagging/tag_rec.h"

#include <cstddef>
#include <string>
#include <vector>

// "File names from tags": a pattern such as "<artist>/<album>/<track> - <title>" names a
// new MP3 after the fields its tag gets. The placeholders <artist>, <albumartist>,
// <album>, <title>, <track>, <disc>, <year>, <genre> and <filename> (the input's name
// without its extension) are known in any letter case; any other text stays as written,
// and "/" separates folders.
class FileNamePattern {
public:
    static constexpr const char* DefaultPattern = "<artist>/<album>/<track> - <title>";
    // The most bytes the file system takes for the name of one folder or file.
    static constexpr std::size_t MaxNameBytes = 255;
    static constexpr const char* Extension = ".mp3";

    explicit FileNamePattern(const std::string& pattern);

    // The output's path below the output folder, ".mp3" included. A value's "/" and NUL
    // become "_". An empty value takes the text that joins it to its neighbours along; a
    // folder left empty is dropped, a file name left empty is the input's own. Every name
    // is trimmed, loses its leading dots (no hidden files, no "." or "..": a value never
    // leads out of the output folder) and is cut to MaxNameBytes at a character boundary.
    // With discBeforeTrack (a file of an album of several discs) <track> gives the disc
    // number in front of the track, "1-01", unless the pattern names <disc> itself.
    std::string relativePath(const TTagRec& tags, const std::string& inputPath,
                             bool discBeforeTrack = false) const;
    // Whether the pattern names folders, not only the file.
    bool namesFolders() const { return m_names.size() > 1; }
    bool isEmpty() const;

    // The track number as the tag has it, zero-padded to two digits or to the digits of
    // the track count, so names sort in track order ("5" of 12 gives "05", of 120 "005").
    static std::string trackText(const std::string& number, const std::string& count);
    // The disc number of a tag's part of set ("2" of "2/3"), "" for none.
    static std::string discNumber(const TTagRec& tags);
    // Whether the tags say the album has more than one disc (a disc total above 1).
    static bool severalDiscs(const TTagRec& tags);
    bool namesDisc() const;

private:
    // A stretch of the pattern: text as written, or a placeholder's name in lower case.
    struct Piece {
        bool placeholder = false;
        std::string text;
    };
    using Name = std::vector<Piece>;

    static Name parseName(const std::string& text);
    static std::string value(const std::string& placeholder, const TTagRec& tags,
                             const std::string& inputPath, bool discBeforeTrack);
    static std::string filledName(const Name& name, const TTagRec& tags,
                                  const std::string& inputPath, bool discBeforeTrack);
    static std::string cleanName(const std::string& name, std::size_t maxBytes);

    std::vector<Name> m_names; // the folders' names, then the file's
};
