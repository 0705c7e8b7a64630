#include "tagging/audio_duration.h"

#include "filelist/file_kinds.h"
#include "tagging/adts_duration.h"

#include <audioproperties.h>
#include <fileref.h>

std::optional<double> AudioDuration::seconds(const std::string& path) {
    // TagLib reads no AAC stream that is not inside an MP4 file.
    if (KindOf(path) == "aac")
        return AdtsDuration::seconds(path);
    // Accurate reading: an MP3 without a frame-count header is measured, not guessed.
    const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Accurate);
    if (file.isNull() || !file.file()->isValid() || !file.audioProperties())
        return std::nullopt;
    // A file that holds no audio at all gives no length to go by.
    const int milliseconds = file.audioProperties()->lengthInMilliseconds();
    if (milliseconds <= 0)
        return std::nullopt;
    return milliseconds / 1000.0;
}
