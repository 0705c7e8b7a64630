#include "tagging/source_probe.h"

#include "filelist/file_kinds.h"

#include <flacfile.h>
#include <opusfile.h>
#include <vorbisfile.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// The first bytes of the file, as many as it has up to size.
std::string head(const std::string& path, std::size_t size) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(size, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

// RIFF WAVE and its 64-bit forms, which the encoder reads too.
bool isWave(const std::string& path) {
    const std::string bytes = head(path, 12);
    const std::string chunk = bytes.substr(0, 4);
    return bytes.size() == 12 &&
           (chunk == "RIFF" || chunk == "RIFX" || chunk == "RF64" || chunk == "BW64") &&
           bytes.compare(8, 4, "WAVE") == 0;
}

bool isAiff(const std::string& path) {
    const std::string bytes = head(path, 12);
    return bytes.size() == 12 && bytes.compare(0, 4, "FORM") == 0 &&
           (bytes.compare(8, 4, "AIFF") == 0 || bytes.compare(8, 4, "AIFC") == 0);
}

template <typename File> bool opens(const std::string& path) {
    File file(path.c_str(), false);
    return file.isValid();
}

// The kinds the encoder reads itself. The others reach it through the decoder program,
// which opens each only as its own kind and says why it cannot.
struct Kind {
    const char* extension;
    const char* name;
    bool (*check)(const std::string& path);
};

const Kind Kinds[] = {
    {"wav", "WAV", isWave},
    {"aif", "AIFF", isAiff},
    {"aiff", "AIFF", isAiff},
    {"flac", "FLAC", opens<TagLib::FLAC::File>},
    {"ogg", "Ogg Vorbis", opens<TagLib::Ogg::Vorbis::File>},
    {"opus", "Opus", opens<TagLib::Ogg::Opus::File>},
};

} // namespace

std::string SourceProbe::notOfItsKind(const std::string& path) {
    // Only a regular file is read here: opening a FIFO would wait for its writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    const std::string kind = KindOf(path);
    for (const Kind& known : Kinds)
        if (kind == known.extension)
            return known.check(path) ? std::string() : std::string(known.name);
    return {};
}
