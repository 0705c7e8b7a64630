// The decoder program's cuts ("--from START --to END"): each cut holds exactly its frames,
// named in its header, and the cuts of a lossless file joined are its whole decoding, byte
// for byte, wherever they fall (on cue frames of 588 samples, on odd frames, at the ends).
#include "decoder_run.h"
#include "source_file_writer.h"
#include "temp_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t TenSeconds = 441000;
constexpr std::size_t HeaderBytes = 44;
constexpr std::size_t FrameBytes = 4; // 16-bit stereo

Decoded cut(const std::string& path, std::uint64_t start, std::uint64_t end) {
    return runDecoder({"--from", QString::number(start), "--to", QString::number(end),
                       QString::fromStdString(path)});
}

std::uint32_t headerFrames(const std::string& wav) {
    std::uint32_t bytes = 0;
    for (int i = 3; i >= 0; --i)
        bytes = bytes << 8 | static_cast<unsigned char>(wav[40 + static_cast<std::size_t>(i)]);
    return bytes / FrameBytes;
}

// Ten seconds of noise at 44.1 kHz, 16-bit stereo, the same on every run.
void writeNoiseWav(const std::string& path) {
    QProcess sox;
    sox.start("sox", {"-R", "-n", "-r", "44100", "-c", "2", "-b", "16",
                      QString::fromStdString(path), "synth", "10", "whitenoise", "vol", "0.5"});
    ASSERT_TRUE(sox.waitForFinished(-1));
    ASSERT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
}

void writeTta(const std::string& wav, const std::string& path) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-i", QString::fromStdString(wav), "-c:a",
                  "tta", QString::fromStdString(path)});
    ASSERT_TRUE(ffmpeg.waitForFinished(-1));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// Every frame of a cut is where the whole decoding has it.
void expectCutsJoinToTheWhole(const std::string& path, const std::vector<std::uint64_t>& cuts) {
    const Decoded whole = runDecoder({QString::fromStdString(path)});
    ASSERT_EQ(whole.status, 0) << whole.errors;
    ASSERT_EQ(whole.output.size(), HeaderBytes + cuts.back() * FrameBytes);
    std::string joined;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        SCOPED_TRACE(cuts[i]);
        const Decoded part = cut(path, cuts[i], cuts[i + 1]);
        ASSERT_EQ(part.status, 0) << part.errors;
        EXPECT_EQ(part.errors, "");
        ASSERT_GE(part.output.size(), HeaderBytes);
        EXPECT_EQ(part.output.substr(8, 28), whole.output.substr(8, 28)) << "same format";
        EXPECT_EQ(headerFrames(part.output), cuts[i + 1] - cuts[i]);
        EXPECT_EQ(part.output.size() - HeaderBytes, (cuts[i + 1] - cuts[i]) * FrameBytes);
        joined += part.output.substr(HeaderBytes);
    }
    EXPECT_TRUE(joined == whole.output.substr(HeaderBytes)) << "the cuts join to the whole";
}

// Lossless kinds, which start from a seek point before the cut, cut at cue frames (588
// samples at 44.1 kHz), at an odd frame, at a frame inside a FLAC block of 4096 and at a
// block's start, and up to the last frame. (Debian has no encoder for APE, which is
// decoded from the first frame as the lossy kinds are.)
TEST(DecoderRange, CutsOfLosslessSourcesJoinToTheWholeDecodingExactly) {
    TempFolder folder;
    writeNoiseWav(folder.file("noise.wav"));
    writeSourceFile(folder.file("noise.wav"), folder.file("noise.flac"), {});
    writeSourceFile(folder.file("noise.wav"), folder.file("noise.wv"), {});
    writeTta(folder.file("noise.wav"), folder.file("noise.tta"));
    for (const char* name : {"noise.wav", "noise.flac", "noise.wv", "noise.tta"}) {
        SCOPED_TRACE(name);
        expectCutsJoinToTheWhole(folder.file(name),
                                 {0, 588 * 75, 588 * 301, 200001, 204800, 588 * 700, TenSeconds});
    }
}

// Lossy kinds are decoded from the first frame, the frames before the cut dropped: their
// cuts join to the whole decoding as well.
TEST(DecoderRange, CutsOfLossySourcesJoinToTheWholeDecoding) {
    TempFolder folder;
    writeNoiseWav(folder.file("noise.wav"));
    writeSourceFile(folder.file("noise.wav"), folder.file("noise.ogg"), {});
    const std::string path = folder.file("noise.ogg");
    // The length the whole decoding names (Vorbis: from the packets, which may name a
    // little more than the decoding gives, made up with silence).
    const std::uint64_t total = headerFrames(runDecoder({QString::fromStdString(path)}).output);
    ASSERT_GT(total, TenSeconds - 4096);
    expectCutsJoinToTheWhole(path, {0, 588 * 75, 200001, total});
}

// Without --to the cut runs to the end of the audio; an empty cut is a header alone.
TEST(DecoderRange, OpenEndAndEmptyCuts) {
    TempFolder folder;
    writeNoiseWav(folder.file("noise.wav"));
    writeSourceFile(folder.file("noise.wav"), folder.file("noise.flac"), {});
    const std::string path = folder.file("noise.flac");
    const Decoded whole = runDecoder({QString::fromStdString(path)});
    const Decoded tail = runDecoder({"--from", "440412", QString::fromStdString(path)});
    ASSERT_EQ(tail.status, 0) << tail.errors;
    EXPECT_EQ(headerFrames(tail.output), TenSeconds - 440412);
    EXPECT_TRUE(tail.output.substr(HeaderBytes) ==
                whole.output.substr(HeaderBytes + 440412 * FrameBytes));
    const Decoded head = runDecoder({"--to", "588", QString::fromStdString(path)});
    ASSERT_EQ(head.status, 0) << head.errors;
    EXPECT_TRUE(head.output.substr(HeaderBytes) ==
                whole.output.substr(HeaderBytes, 588 * FrameBytes));
    for (const std::uint64_t at : {std::uint64_t{0}, std::uint64_t{1234}, TenSeconds}) {
        const Decoded empty = cut(path, at, at);
        EXPECT_EQ(empty.status, 0) << empty.errors;
        EXPECT_EQ(empty.output.size(), HeaderBytes);
        EXPECT_EQ(headerFrames(empty.output), 0u);
    }
}

// A range backwards or past the audio is refused with one line; a command line with a
// frame that is no number is a usage error.
TEST(DecoderRange, BadRangesAreRefused) {
    TempFolder folder;
    writeNoiseWav(folder.file("noise.wav"));
    const QString path = QString::fromStdString(folder.file("noise.wav"));
    const struct {
        QStringList arguments;
        int status;
    } cases[] = {
        {{"--from", "1000", "--to", "999", path}, 1},
        {{"--from", "441001", path}, 1},
        {{"--from", "0", "--to", "441001", path}, 1},
        {{"--from", "-5", path}, 2},
        {{"--from", "12x", path}, 2},
        {{"--to", "5", "--to", "6", path}, 2},
        {{"--from", "99999999999999999999999", path}, 2},
        {{"--from", path}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Decoded refused = runDecoder(c.arguments);
        EXPECT_EQ(refused.status, c.status);
        EXPECT_EQ(refused.output, "");
        ASSERT_FALSE(refused.errors.empty());
        if (c.status == 1) {
            EXPECT_EQ(refused.errors.find('\n'), refused.errors.size() - 1) << refused.errors;
            EXPECT_NE(refused.errors.find("not within the audio"), std::string::npos);
        }
    }
}

} // namespace
