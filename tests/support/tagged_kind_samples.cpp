/*
 * Builds one sample per kind holding the same values under that kind's own names, plus the ID3v2
 * frames expected in the resulting MP3. The tables differ where a kind stores a value differently.
 * The date is a full date, an ISO timestamp or a year alone, and the track is "3" with a separate
 * total or "3/12". The AAC table puts the track identifier in a UFID frame. carriedFrames folds
 * these differences into one expected map.
 */
#include "tagged_kind_samples.h"

std::vector<TaggedKindSample> taggedKindSamples(const std::string& cover) {
    // In every table the album peak key is lower case and the track gain upper case; carriedFrames
    // expects both under upper-case TXXX descriptions.
    SourceFileTags opus;
    opus.fields = {{"TITLE", "Пётр и волк"},
                   {"ARTIST", "Сергей Прокофьев"},
                   {"ALBUM", "Musique ☃"},
                   {"ALBUMARTIST", "Orchestre"},
                   {"COMPOSER", "Prokofiev"},
                   {"GENRE", "Classical"},
                   {"DATE", "1936-05-02"},
                   {"TRACKNUMBER", "3"},
                   {"TRACKTOTAL", "12"},
                   {"DISCNUMBER", "1/2"},
                   {"COMMENT", "line one\nline two"},
                   {"LYRICS", "Где же ты"},
                   {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                   {"replaygain_album_peak", "0.988"},
                   {"MUSICBRAINZ_TRACKID", "rec-id"},
                   {"MUSICBRAINZ_ALBUMID", "album-id"}};
    SourceFileTags mp4;
    mp4.fields = {{"©nam", "Пётр и волк"},
                  {"©ART", "Сергей Прокофьев"},
                  {"©alb", "Musique ☃"},
                  {"aART", "Orchestre"},
                  {"©wrt", "Prokofiev"},
                  {"©gen", "Classical"},
                  {"©day", "1936-05-02T00:00:00Z"},
                  {"trkn", "3/12"},
                  {"disk", "1/2"},
                  {"©cmt", "line one\nline two"},
                  {"©lyr", "Где же ты"},
                  {"----:com.apple.iTunes:REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                  {"----:com.apple.iTunes:replaygain_album_peak", "0.988"},
                  {"----:com.apple.iTunes:MusicBrainz Track Id", "rec-id"},
                  {"----:com.apple.iTunes:MusicBrainz Album Id", "album-id"}};
    // ALAC reuses the MP4 item table; only the codec changes.
    SourceFileTags alac = mp4;
    alac.lossless = true;
    SourceFileTags wma;
    // This table has no track count: WM/TrackNumber is digits alone, which the script stores as a
    // number, hence the empty trackCount for this sample.
    wma.fields = {{"Title", "Пётр и волк"},
                  {"Author", "Сергей Прокофьев"},
                  {"WM/AlbumTitle", "Musique ☃"},
                  {"WM/AlbumArtist", "Orchestre"},
                  {"WM/Composer", "Prokofiev"},
                  {"WM/Genre", "Classical"},
                  {"WM/Year", "1936"},
                  {"WM/TrackNumber", "3"},
                  {"WM/PartOfSet", "1/2"},
                  {"Description", "line one\nline two"},
                  {"WM/Lyrics", "Где же ты"},
                  {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                  {"replaygain_album_peak", "0.988"},
                  {"MusicBrainz/Track Id", "rec-id"},
                  {"MusicBrainz/Album Id", "album-id"}};
    SourceFileTags wavPack;
    wavPack.fields = {{"Title", "Пётр и волк"},
                      {"Artist", "Сергей Прокофьев"},
                      {"Album", "Musique ☃"},
                      {"Album Artist", "Orchestre"},
                      {"Composer", "Prokofiev"},
                      {"Genre", "Classical"},
                      {"Year", "1936"},
                      {"Track", "3/12"},
                      {"Disc", "1/2"},
                      {"Comment", "line one\nline two"},
                      {"Lyrics", "Где же ты"},
                      {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                      {"replaygain_album_peak", "0.988"},
                      {"MUSICBRAINZ_TRACKID", "rec-id"},
                      {"MUSICBRAINZ_ALBUMID", "album-id"}};
    // COMM and USLT carry no language here; the script writes them as "eng", the language
    // carriedFrames expects in their keys.
    SourceFileTags aac;
    aac.fields = {{"TIT2", "Пётр и волк"},
                  {"TPE1", "Сергей Прокофьев"},
                  {"TALB", "Musique ☃"},
                  {"TPE2", "Orchestre"},
                  {"TCOM", "Prokofiev"},
                  {"TCON", "Classical"},
                  {"TDRC", "1936-05-02"},
                  {"TRCK", "3/12"},
                  {"TPOS", "1/2"},
                  {"COMM", "line one\nline two"},
                  {"USLT", "Где же ты"},
                  {"TXXX:REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
                  {"TXXX:replaygain_album_peak", "0.988"},
                  {"UFID:http://musicbrainz.org", "rec-id"},
                  {"TXXX:MusicBrainz Album Id", "album-id"}};
    // The stems differ as well as the extensions, and "alac.M4A" tries an upper-case extension.
    // The m4b sample reuses the AAC MP4 table. The cover is set after the table is built, so every
    // sample gets the same picture.
    std::vector<TaggedKindSample> samples = {{"opus.opus", opus, "12"}, {"aac.m4a", mp4, "12"},
                                             {"alac.M4A", alac, "12"},  {"book.m4b", mp4, "12"},
                                             {"wma.wma", wma, ""},      {"pack.wv", wavPack, "12"},
                                             {"stream.aac", aac, "12"}};
    for (TaggedKindSample& sample : samples)
        sample.tags.coverData = cover;
    return samples;
}

std::map<std::string, std::string> carriedFrames(const TaggedKindSample& sample) {
    // A trackCount of "12" gives "3/12"; the WMA sample's "" gives "3".
    const std::string track =
        std::string("3") + (*sample.trackCount ? "/" : "") + sample.trackCount;
    // TDRC is expected as "1936" for every sample, whether the source held a full date, an ISO
    // timestamp or the year alone.
    return {
        {"TIT2", "Пётр и волк"},
        {"TPE1", "Сергей Прокофьев"},
        {"TALB", "Musique ☃"},
        {"TPE2", "Orchestre"},
        {"TCOM", "Prokofiev"},
        {"TCON", "Classical"},
        {"TDRC", "1936"},
        {"TRCK", track},
        {"TPOS", "1/2"},
        {"COMM::eng", "line one\nline two"},
        {"USLT::eng", "Где же ты"},
        {"UFID:http://musicbrainz.org", "rec-id"},
        {"TXXX:REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
        {"TXXX:REPLAYGAIN_ALBUM_PEAK", "0.988"},
        {"TXXX:MusicBrainz Album Id", "album-id"},
    };
}
