// The decoder program as the encoder meets it: its standard output read whole, its
// standard error and exit status, for files made by Debian's own encoders.
#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Decoded {
    int status = -1;
    std::string output;
    std::string errors;
};

Decoded decode(const std::string& input) {
    QProcess decoder;
    decoder.start(BREVLIN_DECODER, {QString::fromStdString(input)});
    EXPECT_TRUE(decoder.waitForFinished(60000));
    return {decoder.exitCode(), decoder.readAllStandardOutput().toStdString(),
            decoder.readAllStandardError().toStdString()};
}

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// The samples of a 16-bit WAV as the test's writer makes it (a 44-byte header).
std::string samplesOf(const std::string& wav) {
    return wav.substr(44);
}

// 16-bit samples widened to 24 bits, as a lossless 24-bit copy of them holds them.
std::string widened(const std::string& samples16) {
    std::string samples24;
    for (std::size_t at = 0; at + 1 < samples16.size(); at += 2)
        samples24 += std::string(1, '\0') + samples16.substr(at, 2);
    return samples24;
}

// Lossless sources come out bit for bit, 24-bit ones as 24 bits; the header names the
// exact length of the data that follows, which is what the encoder's percentages need.
TEST(DecoderProgram, LosslessSourcesComeOutExactlyWithTheirLengthInTheHeader) {
    TempFolder folder;
    writeSineWav(folder.file("tone.wav"), 1.5);
    const std::string samples = samplesOf(TempFolder::read(folder.file("tone.wav")));
    writeSourceFile(folder.file("tone.wav"), folder.file("pack.wv"), {});
    SourceFileTags losslessM4a;
    losslessM4a.lossless = true;
    writeSourceFile(folder.file("tone.wav"), folder.file("alac.m4a"), losslessM4a);
    QProcess deep;
    deep.start("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i",
                          QString::fromStdString(folder.file("tone.wav")), "-c:a", "alac",
                          "-sample_fmt", "s32p", QString::fromStdString(folder.file("deep.m4a"))});
    ASSERT_TRUE(deep.waitForFinished(60000));
    ASSERT_EQ(deep.exitCode(), 0);
    const struct {
        const char* name;
        int bits;
        std::string data;
    } cases[] = {
        {"pack.wv", 16, samples}, {"alac.m4a", 16, samples}, {"deep.m4a", 24, widened(samples)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(folder.file(c.name));
        ASSERT_EQ(decoded.status, 0) << decoded.errors;
        EXPECT_EQ(decoded.errors, "");
        const std::string& wav = decoded.output;
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(little(wav, 4, 4), wav.size() - 8);
        EXPECT_EQ(little(wav, 22, 2), 2u);     // channels
        EXPECT_EQ(little(wav, 24, 4), 44100u); // sample rate
        EXPECT_EQ(little(wav, 34, 2), static_cast<std::uint32_t>(c.bits));
        EXPECT_EQ(little(wav, 40, 4), wav.size() - 44);
        EXPECT_TRUE(wav.substr(44) == c.data) << "the samples differ";
    }
}

// What the decoder cannot read ends it with one line naming the file and the reason, and
// a status that is not 0; a cut-off stream is no silence-padded success.
TEST(DecoderProgram, RefusalsAreOneLineAndAFailingStatus) {
    TempFolder folder;
    writeSineWav(folder.file("tone.wav"), 3.0);
    QProcess fast;
    fast.start("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i",
                          QString::fromStdString(folder.file("tone.wav")), "-c:a", "aac",
                          "-movflags", "+faststart", QString::fromStdString(folder.file("f.m4a"))});
    ASSERT_TRUE(fast.waitForFinished(60000));
    const std::string whole = TempFolder::read(folder.file("f.m4a"));
    folder.write("cut.m4a", whole.substr(0, whole.size() / 2));
    folder.write("noise.m4a", std::string(4000, '\x33'));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"cut.m4a", "a packet of its audio is broken or cut off"},
                 {"noise.m4a", "not an M4A file"},
                 {"missing.m4a", "No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(folder.file(c.name));
        EXPECT_NE(decoded.status, 0);
        const std::string expectedStart = "brevlin-decode: " + folder.file(c.name) + ": ";
        EXPECT_EQ(decoded.errors.rfind(expectedStart, 0), 0u) << decoded.errors;
        EXPECT_NE(decoded.errors.find(c.reason), std::string::npos) << decoded.errors;
        EXPECT_EQ(decoded.errors.find('\n'), decoded.errors.size() - 1) << "one line";
    }
}

} // namespace
