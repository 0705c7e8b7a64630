#pragma once

#include "source_file_writer.h"

#include <map>
#include <string>
#include <vector>

// One source of each kind that brings its own tags through its own container (Opus,
// M4A with AAC and with ALAC, M4B, WMA, WavPack, AAC), every carried field filled under
// that kind's own names as common taggers write them: non-Latin titles, track and disc
// numbers, comment, lyrics, ReplayGain, MusicBrainz identifiers and the given cover. The
// names differ by more than their extensions, so one run can convert them all.
struct TaggedKindSample {
    const char* name;
    SourceFileTags tags;
    const char* trackCount; // "" where the kind's tag holds no track count
};
std::vector<TaggedKindSample> taggedKindSamples(const std::string& cover);

// The frames the MP3 of such a source carries (by the independent reader's keys), when
// the tag page leaves every field to the source.
std::map<std::string, std::string> carriedFrames(const TaggedKindSample& sample);
