#pragma once

#include "tagging/tag_rec.h"

#include <string>
#include <vector>

// The rules of the tag page that need no window: the file-name placeholder and the pick
// lists of its combo boxes.
class TagFields {
public:
    static constexpr const char* FileNamePlaceholder = "<FILENAME>";

    // Replaces the first "<FILENAME>" in the title, in any letter case, by the base name
    // of the output file (its name without folder and extension; one pair of double
    // quotes around the whole path is ignored). No other field is searched.
    static void FixTagRec(TTagRec& rec, const std::string& outputPath);
    static std::string baseName(const std::string& path);
    // The tags a source file brings (SourceTagReader) fill the fields of rec that are
    // empty, the cover included; a filled field keeps its text. The encoder fields stay.
    static void TakeSourceTags(TTagRec& rec, const TTagRec& source);
    // The tags of one file from the tag page's texts (rec, as typed) and the tags its
    // source brings. A typed text wins; the title placeholder and the run's track numbers
    // yield to the source's own title and track number; what the source lacks keeps the
    // placeholder's result (the output's base name) and the run's numbers. Returns whether
    // the run's numbers still apply (autoNumbering and a source without a track number).
    static bool ComposeTags(TTagRec& rec, const TTagRec& source, const std::string& outputPath,
                            bool autoNumbering);
    // The run's numbers: the file's place among the run's files and their count.
    static void NumberTrack(TTagRec& rec, int trackNo, int trackCount);
    // The fields one file's tag gets: ComposeTags, then the run's numbers where they still
    // apply. The encoder fields stay empty.
    static TTagRec FileTags(const TTagRec& typed, const TTagRec& source,
                            const std::string& outputPath, bool autoNumbering, int trackNo,
                            int trackCount);
    // True when no field and no cover holds anything.
    static bool IsEmpty(const TTagRec& rec);

    static const std::vector<std::string>& builtInGenres();
    static const std::vector<std::string>& builtInCategories();
    // "1" to "50", for the track and part-of-set combos.
    static std::vector<std::string> numberPickList();
    // "1950" to "2100".
    static std::vector<std::string> yearPickList();
    static constexpr std::size_t MaxPickListFileSize = 1024 * 1024;
    // The lines of a pick-list file when it exists, in file order (empty when it cannot
    // be read); otherwise the built-in list.
    static std::vector<std::string> pickList(const std::string& path,
                                             const std::vector<std::string>& builtIn);
};
