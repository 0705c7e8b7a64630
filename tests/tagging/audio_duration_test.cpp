/*
 * Checks AudioDuration::seconds against a 3-second tone, first as the WAV itself and then
 * re-encoded into each supported kind by writeSourceFile; files holding no audio, empty files and
 * missing files must give no value.
 */
#include "tagging/audio_duration.h"

#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <gtest/gtest.h>

namespace {

// Files of every kind made from one 3-second tone by the real encoders. Lossy encoders
// add a few milliseconds of their own in front (AAC's 1024 samples of priming).
TEST(AudioDuration, EveryKindFromItsOwnHeaders) {
    TempFolder folder;
    const std::string wav = folder.file("tone.wav");
    writeSineWav(wav, 3.0);
    SourceFileTags lossless;
    lossless.lossless = true;
    SourceFileTags tagged;
    // This file carries an ID3v2 tag before the stream and an APE tag after it, and must still
    // measure 3 seconds.
    tagged.fields = {{"TIT2", "ID3v2 in front"}, {"APE:Title", "APE after"}};
    const std::pair<const char*, SourceFileTags> kinds[] = {
        {"t.flac", {}}, {"t.ogg", {}}, {"t.opus", {}}, {"aac.m4a", {}}, {"alac.m4a", lossless},
        {"t.m4b", {}},  {"t.wma", {}}, {"t.wv", {}},   {"t.aac", {}},   {"tagged.aac", tagged},
    };
    // The WAV is held to 1 ms because its frame count is exact; value_or(0) turns a missing result
    // into a failed expectation.
    EXPECT_NEAR(AudioDuration::seconds(wav).value_or(0), 3.0, 0.001);
    for (const auto& [name, tags] : kinds) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        writeSourceFile(wav, path, tags);
        // The 60 ms margin covers encoder padding; 1024 priming samples alone are about 23 ms at
        // 44100 Hz.
        EXPECT_NEAR(AudioDuration::seconds(path).value_or(0), 3.0, 0.06);
    }
}

TEST(AudioDuration, FilesWithoutAudioGiveNone) {
    TempFolder folder;
    for (const char* name : {"noise.aac", "noise.m4a", "noise.wma", "noise.wv", "noise.opus"})
        EXPECT_FALSE(AudioDuration::seconds(folder.write(name, "no audio in here")).has_value())
            << name;
    // An empty file and a path with no file behind it also give no value.
    EXPECT_FALSE(AudioDuration::seconds(folder.write("empty.aac", "")).has_value());
    EXPECT_FALSE(AudioDuration::seconds(folder.file("missing.aac")).has_value());
}

} // namespace
