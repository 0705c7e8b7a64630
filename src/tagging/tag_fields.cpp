/*
 * Merges the texts typed on the tag page with the tags read from a source file into the record one
 * output file's tag gets, and supplies the page's pick lists. FileTags is the path for one file:
 * it copies the typed record, lets ComposeTags settle the title placeholder and the track and
 * part-of-set pairs, fills the empty fields from the source through TakeSourceTags, and then
 * writes the run's numbers when they still apply. The order matters: the placeholder is settled
 * before source tags are taken, so a source title can fill a title that was cleared for it. The
 * pick-list functions keep no state beyond two function-local static lists built on first use.
 */
#include "tagging/tag_fields.h"

#include "util/case_insensitive.h"
#include "util/conversion_routines.h"
#include "util/regular_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

// A title without the placeholder is left as it is. Example: the title "Live - <filename>" with
// the output "/music/Song.mp3" gives "Live - Song".
void TagFields::FixTagRec(TTagRec& rec, const std::string& outputPath) {
    replaceFirstNoCase(rec.Title, FileNamePlaceholder, baseName(outputPath));
}

void TagFields::TakeSourceTags(TTagRec& rec, const TTagRec& source) {
    // A field holding any text, even spaces, counts as filled. Only an empty field takes the
    // source's value, and an empty source value leaves it empty.
    const auto take = [](std::string& field, const std::string& value) {
        if (field.empty())
            field = value;
    };
    take(rec.Artist, source.Artist);
    take(rec.Album, source.Album);
    take(rec.Title, source.Title);
    take(rec.Subtitle, source.Subtitle);
    take(rec.Band, source.Band);
    take(rec.Composer, source.Composer);
    take(rec.Conductor, source.Conductor);
    take(rec.Genre, source.Genre);
    take(rec.LargerCategory, source.LargerCategory);
    take(rec.TrackNo, source.TrackNo);
    take(rec.TrackCount, source.TrackCount);
    take(rec.PartOfSet, source.PartOfSet);
    take(rec.PartOfSetCount, source.PartOfSetCount);
    take(rec.Year, source.Year);
    take(rec.Comment, source.Comment);
    take(rec.Lyrics, source.Lyrics);
    take(rec.MusicBrainzTrackId, source.MusicBrainzTrackId);
    // The user texts go over as a whole: a record with even one user text keeps its own and gets
    // none of the source's.
    if (rec.UserTexts.empty())
        rec.UserTexts = source.UserTexts;
    // Type and bytes move as a pair, decided on the bytes alone. A record holding only a MIME type
    // therefore gets the source's type and data together.
    if (rec.CoverData.empty()) {
        rec.CoverMimeType = source.CoverMimeType;
        rec.CoverData = source.CoverData;
    }
}

bool TagFields::ComposeTags(TTagRec& rec, const TTagRec& source, const std::string& outputPath,
                            bool autoNumbering) {
    // A title that holds the placeholder stands for "the file's name": the source's own
    // title names the piece better.
    if (!source.Title.empty() && findNoCase(rec.Title, FileNamePlaceholder) != std::string::npos)
        rec.Title.clear();
    // This runs after the clearing above. When the source has a title, the title is now empty, so
    // FixTagRec finds no placeholder and TakeSourceTags fills the title from the source. Otherwise
    // the placeholder becomes the output's base name. Example: the typed "<FILENAME> (live)" with
    // the source title "Song" gives "Song"; the typed words around the placeholder are dropped
    // too.
    FixTagRec(rec, outputPath);
    // With auto numbering, the typed track pair is discarded whenever the source brings a track
    // number. The source's number and count then pass the pair rule below untouched.
    const bool sourceNumbers = autoNumbering && !source.TrackNo.empty();
    if (sourceNumbers) {
        rec.TrackNo.clear();
        rec.TrackCount.clear();
    }
    // A number and its count go together: a typed one takes no count from the source.
    TTagRec taken = source;
    // Either typed side being filled clears both sides of the source pair, so a number and a count
    // from different origins are never mixed. Example: a typed track "3" with no count and a
    // source "5"/"12" give "3" and an empty count, not "3"/"12".
    const auto keepTypedPair = [](const std::string& number, const std::string& count,
                                  std::string& sourceNumber, std::string& sourceCount) {
        if (number.empty() && count.empty())
            return;
        sourceNumber.clear();
        sourceCount.clear();
    };
    keepTypedPair(rec.TrackNo, rec.TrackCount, taken.TrackNo, taken.TrackCount);
    keepTypedPair(rec.PartOfSet, rec.PartOfSetCount, taken.PartOfSet, taken.PartOfSetCount);
    TakeSourceTags(rec, taken);
    // A source that has a track count but no track number still counts as lacking one. Any count
    // taken from it is then overwritten by NumberTrack.
    return autoNumbering && !sourceNumbers;
}

void TagFields::NumberTrack(TTagRec& rec, int trackNo, int trackCount) {
    // Overwrites both fields whatever they hold. FileTags calls it after ComposeTags, so the run's
    // numbers replace any count taken from the source.
    rec.TrackNo = std::to_string(trackNo);
    rec.TrackCount = std::to_string(trackCount);
}

TTagRec TagFields::FileTags(const TTagRec& typed, const TTagRec& source,
                            const std::string& outputPath, bool autoNumbering, int trackNo,
                            int trackCount) {
    // Works on a copy, so the same typed record serves every file of a run.
    TTagRec rec = typed;
    if (ComposeTags(rec, source, outputPath, autoNumbering))
        NumberTrack(rec, trackNo, trackCount);
    return rec;
}

bool TagFields::IsEmpty(const TTagRec& rec) {
    // The concatenation is empty exactly when every listed field is empty. CoverMimeType is not
    // part of it, so a record holding only a MIME type counts as empty.
    return (rec.Artist + rec.Album + rec.Title + rec.Subtitle + rec.Band + rec.Composer +
            rec.Conductor + rec.Genre + rec.LargerCategory + rec.TrackNo + rec.TrackCount +
            rec.PartOfSet + rec.PartOfSetCount + rec.Year + rec.Comment + rec.EncodedBy +
            rec.EncoderSettings + rec.CoverData + rec.Lyrics + rec.MusicBrainzTrackId)
               .empty() &&
           rec.UserTexts.empty();
}

std::string TagFields::baseName(const std::string& path) {
    const std::string unquoted = WithoutWrappingQuotes(path);
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the whole string is the name.
    // Backslashes are not treated as separators.
    std::string name = unquoted.substr(unquoted.rfind('/') + 1);
    const auto dot = name.rfind('.');
    // Only the last dot ends the name: "a.b.mp3" gives "a.b", "noext" stays whole, and ".mp3"
    // gives an empty name.
    return dot == std::string::npos ? name : name.substr(0, dot);
}

const std::vector<std::string>& TagFields::builtInGenres() {
    // Built once, on the first call, and shared by reference from then on. The order here is the
    // order the genre combo shows.
    static const std::vector<std::string> genres{"Acid",
                                                 "Acid Jazz",
                                                 "Acid Punk",
                                                 "Acoustic",
                                                 "Alternative",
                                                 "AlternRock",
                                                 "Ambient",
                                                 "Avantgarde",
                                                 "Bass",
                                                 "Bebob",
                                                 "Big Band",
                                                 "Bluegrass",
                                                 "Blues",
                                                 "Booty Bass",
                                                 "Cabaret",
                                                 "Celtic",
                                                 "Chamber Music",
                                                 "Chanson",
                                                 "Chorus",
                                                 "Christian Rap",
                                                 "Classic Rock",
                                                 "Classical",
                                                 "Club",
                                                 "Comedy",
                                                 "Country",
                                                 "Cult",
                                                 "Dance",
                                                 "Darkwave",
                                                 "Death Metal",
                                                 "Disco",
                                                 "Dream",
                                                 "Easy Listening",
                                                 "Electronic",
                                                 "Ethnic",
                                                 "Eurodance",
                                                 "Euro-Techno",
                                                 "Folk",
                                                 "Folk/Rock",
                                                 "Folklore",
                                                 "Funk",
                                                 "Fusion",
                                                 "Game",
                                                 "Gangsta",
                                                 "Gospel",
                                                 "Gothic",
                                                 "Gothic Rock",
                                                 "Grunge",
                                                 "Hard Rock",
                                                 "Hip-Hop",
                                                 "House",
                                                 "Humour",
                                                 "Industrial",
                                                 "Instrumental",
                                                 "Instrumental Pop",
                                                 "Instrumental Rock",
                                                 "Jazz",
                                                 "Jazz+Funk",
                                                 "Jungle",
                                                 "Latin",
                                                 "Lo-Fi",
                                                 "Meditative",
                                                 "Metal",
                                                 "Musical",
                                                 "National Folk",
                                                 "Native American",
                                                 "New Age",
                                                 "New Wave",
                                                 "Noise",
                                                 "Oldies",
                                                 "Opera",
                                                 "Other",
                                                 "Polka",
                                                 "Pop",
                                                 "Pop/Funk",
                                                 "Pop-Folk",
                                                 "Porn Groove",
                                                 "Pranks",
                                                 "Primus",
                                                 "Progressive Rock",
                                                 "Psychedelic",
                                                 "Psychedelic Rock",
                                                 "Punk",
                                                 "R&B",
                                                 "Rap",
                                                 "Rave",
                                                 "Reggae",
                                                 "Retro",
                                                 "Revival",
                                                 "Rock",
                                                 "Rock & Roll",
                                                 "Samba",
                                                 "Satire",
                                                 "Showtunes",
                                                 "Ska",
                                                 "Slow Jam",
                                                 "Slow Rock",
                                                 "Sonata",
                                                 "Soul",
                                                 "Sound Clip",
                                                 "Soundtrack",
                                                 "Southern Rock",
                                                 "Space",
                                                 "Speech",
                                                 "Swing",
                                                 "Symphonic Rock",
                                                 "Symphony",
                                                 "Tango",
                                                 "Techno",
                                                 "Techno-Industrial",
                                                 "Top 40",
                                                 "Trailer",
                                                 "Trance",
                                                 "Tribal",
                                                 "Trip-Hop",
                                                 "Vocal"};
    return genres;
}

const std::vector<std::string>& TagFields::builtInCategories() {
    // Has the same lifetime as the genre list. These entries fill the category combo when no
    // categories file exists.
    static const std::vector<std::string> categories{
        "Ballet", "Live",     "Opera",           "Piano Concerto", "Sonate",
        "Suite",  "Symphony", "Violin Concerto", "The Best Of"};
    return categories;
}

namespace {

// Both ends are included, and a first greater than last gives an empty list. numberPickList gets
// 50 entries from it, yearPickList 151.
std::vector<std::string> decimalRange(int first, int last) {
    std::vector<std::string> list;
    for (int n = first; n <= last; ++n)
        list.push_back(std::to_string(n));
    return list;
}

} // namespace

std::vector<std::string> TagFields::numberPickList() {
    return decimalRange(1, 50);
}

std::vector<std::string> TagFields::yearPickList() {
    return decimalRange(1950, 2100);
}

std::vector<std::string> TagFields::pickList(const std::string& path,
                                             const std::vector<std::string>& builtIn) {
    // The error_code overload of exists does not throw. A path it cannot check reports false and
    // falls back to the built-in list.
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return builtIn;
    // A pick list is small; a file that is not an ordinary one of a sane size gives an
    // empty list, like one that cannot be read.
    std::vector<std::string> lines;
    // Only existence chooses the file. From here on, an empty or unreadable file gives an empty
    // list rather than the built-in one.
    std::istringstream in(RegularFile::read(path, MaxPickListFileSize).bytes);
    std::string line;
    // getline splits at '\n'. Cutting the trailing '\r' makes CRLF files give the same entries as
    // LF files. Blank lines stay as empty entries, and a final newline adds no extra entry.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}
