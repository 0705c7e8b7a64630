#include "tagging/audio_duration.h"

#include "filelist/file_kinds.h"
#include "tagging/adts_duration.h"

#include <audioproperties.h>
#include <fileref.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Only a regular file is read: opening a FIFO would wait for its writer.
bool regularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::optional<double> AudioDuration::seconds(const std::string& path) {
    if (!regularFile(path))
        return std::nullopt;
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

std::optional<AudioDuration::Format> AudioDuration::format(const std::string& path) {
    if (!regularFile(path))
        return std::nullopt;
    const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
    if (file.isNull() || !file.file()->isValid() || !file.audioProperties())
        return std::nullopt;
    const TagLib::AudioProperties& properties = *file.audioProperties();
    if (properties.sampleRate() <= 0 || properties.channels() <= 0)
        return std::nullopt;
    return Format{properties.sampleRate(), properties.channels()};
}

std::optional<double> AudioDuration::outputSeconds(const std::string& output,
                                                   const std::string& source) {
    if (!IsMpegAudioExt(KindOf(source)) || KindOf(output) != "wav")
        return seconds(output);
    char head[4] = {};
    std::ifstream(output, std::ios::binary).read(head, sizeof head);
    if (std::string(head, sizeof head) == "RIFF")
        return seconds(output);
    const std::optional<Format> samples = format(source);
    struct stat info {};
    if (!samples || ::stat(output.c_str(), &info) != 0)
        return std::nullopt;
    return static_cast<double>(info.st_size) /
           (static_cast<double>(samples->sampleRate) * samples->channels * 2.0);
}
