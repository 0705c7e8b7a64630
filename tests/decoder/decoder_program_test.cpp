// The decoder program as the encoder meets it: its standard output read whole, its
// standard error and exit status, for files made by Debian's own encoders; its
// "--count" mode, which prints the frames a source holds; and its "--loudness" mode, which
// measures MP3s made by the real lame against ffmpeg's own EBU R128 meter.
#include "decoder_run.h"
#include "source_file_writer.h"
#include "temp_folder.h"
#include "wav_writer.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

Decoded decode(const std::string& input) {
    return runDecoder({QString::fromStdString(input)});
}

Decoded count(const std::string& input) {
    return runDecoder({"--count", QString::fromStdString(input)});
}

std::uint32_t little(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

void putLittle(std::string& bytes, std::size_t at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

std::uint32_t big(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void putBig(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * (3 - i)) & 0xFF);
}

// The frames a WAV stream's header names and the frames that follow it.
struct WavLength {
    std::uint64_t named = 0;
    std::uint64_t held = 0;
};

WavLength wavLength(const std::string& wav) {
    EXPECT_GE(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    if (wav.size() < 44)
        return {};
    const std::uint32_t frameBytes = little(wav, 32, 2);
    return {little(wav, 40, 4) / frameBytes, (wav.size() - 44) / frameBytes};
}

// What a "--count" line says.
std::uint64_t countedFrames(const Decoded& counted) {
    EXPECT_EQ(counted.status, 0) << counted.errors;
    return std::stoull(counted.output);
}

// The frames Debian's ffmpeg decodes from a file, as 16-bit samples of its channels.
std::uint64_t ffmpegFrames(const std::string& path, int channels) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-loglevel", "quiet", "-i", QString::fromStdString(path),
                            "-f", "s16le", "-"});
    EXPECT_TRUE(ffmpeg.waitForFinished(-1));
    return static_cast<std::uint64_t>(ffmpeg.readAllStandardOutput().size()) /
           static_cast<std::uint64_t>(channels * 2);
}

std::string sourceFile(const TempFolder& folder, const std::string& name, double seconds) {
    writeSineWav(folder.file("source.wav"), seconds);
    writeSourceFile(folder.file("source.wav"), folder.file(name), {});
    return TempFolder::read(folder.file(name));
}

std::size_t found(const std::string& bytes, const std::string& what) {
    const std::size_t at = bytes.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? 0 : at;
}

// Length fields that say one second, for files that hold more. FLAC: the total samples of
// STREAMINFO (its low 36 bits end at byte 25).
void flacSaysOneSecond(std::string& bytes) {
    ASSERT_EQ(bytes.substr(0, 4), "fLaC");
    bytes[21] = static_cast<char>(bytes[21] & 0xF0);
    putBig(bytes, 22, 44100);
}

// MP4: the durations of the movie and of the track's media, in their time scales.
void mp4SaysOneSecond(std::string& bytes) {
    for (const char* box : {"mvhd", "mdhd"}) {
        const std::size_t at = found(bytes, box);
        ASSERT_EQ(bytes[at + 4], 0) << box << " of version 0";
        putBig(bytes, at + 20, big(bytes, at + 16));
    }
}

// WavPack: total_samples of the first block.
void wavPackSaysOneSecond(std::string& bytes) {
    ASSERT_EQ(bytes.substr(0, 4), "wvpk");
    putLittle(bytes, 12, 44100, 4);
}

constexpr const char* AsfFilePropertiesId =
    "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65";

// ASF: the play duration of the file properties (in 100 ns, the preroll in ms included).
void asfSaysOneSecond(std::string& bytes) {
    const std::size_t at = found(bytes, std::string(AsfFilePropertiesId, 16));
    const std::uint64_t preroll = little(bytes, at + 80, 4);
    putLittle(bytes, at + 64, (1000 + preroll) * 10000, 8);
}

// An ASF file cut after its first packets, at a packet's edge: the demuxer meets a clean
// end there.
std::string asfCutAtPacketEdge(const std::string& bytes, std::size_t packets) {
    const std::size_t properties = found(bytes, std::string(AsfFilePropertiesId, 16));
    const std::size_t packetBytes = little(bytes, properties + 92, 4);
    const std::size_t data = found(bytes, std::string("\x36\x26\xB2\x75\x8E\x66\xCF\x11"
                                                      "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C",
                                                      16));
    return bytes.substr(0, data + 50 + packets * packetBytes);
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

void expectRefusal(const Decoded& decoded, const std::string& path, const std::string& reason) {
    EXPECT_EQ(decoded.status, 1);
    const std::string expectedStart = "brevlin-decode: " + path + ": ";
    EXPECT_EQ(decoded.errors.rfind(expectedStart, 0), 0u) << decoded.errors;
    EXPECT_NE(decoded.errors.find(reason), std::string::npos) << decoded.errors;
    EXPECT_EQ(decoded.errors.find('\n'), decoded.errors.size() - 1) << "one line";
}

// Length fields that say less than the file holds are no limit: the whole audio is
// decoded, the header naming its real length, and counted, as ffmpeg decodes it all.
TEST(DecoderProgram, UnderstatedLengthFieldsDecodeAndCountTheWholeAudio) {
    TempFolder folder;
    const struct {
        const char* name;
        void (*understate)(std::string&);
    } cases[] = {{"long.flac", flacSaysOneSecond},
                 {"long.m4a", mp4SaysOneSecond},
                 {"long.wv", wavPackSaysOneSecond},
                 {"long.wma", asfSaysOneSecond}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = sourceFile(folder, c.name, 6.0);
        const std::uint64_t whole = countedFrames(count(folder.file(c.name)));
        EXPECT_GT(whole, 44100u * 5);
        c.understate(bytes);
        const std::string path = folder.write(std::string("short-") + c.name, bytes);
        ASSERT_EQ(ffmpegFrames(path, 2), whole) << "ffmpeg decodes it all";

        EXPECT_EQ(count(path).output, std::to_string(whole) + " 44100\n");
        const Decoded decoded = decode(path);
        EXPECT_EQ(decoded.status, 0) << decoded.errors;
        const WavLength length = wavLength(decoded.output);
        EXPECT_EQ(length.named, length.held);
        // The stream drops the encoder's padding past the end the file's tables name.
        EXPECT_NEAR(static_cast<double>(length.held), static_cast<double>(whole), 2048);
    }
}

// What is not of the kind its name says is refused at once with one line naming the
// kind: random bytes, another kind under the name, and playlists, which would have the
// decoder read other files (or itself, without end).
TEST(DecoderProgram, FilesNotOfTheirNamesKindAreRefused) {
    TempFolder folder;
    std::string noise(30000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919 + i / 13) % 251);
    writeSineWav(folder.file("wave.m4a"), 1.0);
    writeSineWav(folder.file("tone.wav"), 1.0);
    writeSourceFile(folder.file("tone.wav"), folder.file("other.m4a"), {});
    folder.write("segment.ts", "");
    const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n";
    folder.write("playlist.m4a", playlist + "segment.ts\n");
    folder.write("itself.m4a", playlist + "itself.m4a\n");
    folder.write("finished.m4a", playlist + "other.m4a\n#EXT-X-ENDLIST\n");
    folder.write("joined.m4a", "ffconcat version 1.0\nfile other.m4a\nfile other.m4a\n");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"noise.flac", "not a FLAC file"},   {"noise.ogg", "not an Ogg file"},
        {"noise.opus", "not an Opus file"},  {"noise.m4a", "not an M4A file"},
        {"noise.wma", "not a WMA file"},     {"noise.wv", "not a WavPack file"},
        {"noise.aac", "not an AAC file"},    {"wave.m4a", "not an M4A file"},
        {"playlist.m4a", "not an M4A file"}, {"itself.m4a", "not an M4A file"},
        {"finished.m4a", "not an M4A file"}, {"joined.m4a", "not an M4A file"},
        {"tone.mp3", "not an MP3 file"},     {"tone.au", "not a kind of file the decoder reads"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        if (std::strncmp(c.name, "noise", 5) == 0)
            folder.write(c.name, noise);
        if (std::strncmp(c.name, "tone", 4) == 0)
            std::filesystem::copy_file(folder.file("tone.wav"), path);
        for (const Decoded& refused : {decode(path), count(path)}) {
            expectRefusal(refused, path, c.reason);
            EXPECT_EQ(refused.output, "");
        }
    }
}

// A damaged or cut-off stream is no success, however much of it decodes: the copy would
// miss audio. A WMA file cut at a packet's edge decodes cleanly up to there; its header's
// size tells. Decoding and counting both fail with one line.
TEST(DecoderProgram, DamagedStreamsFail) {
    TempFolder folder;
    writeSineWav(folder.file("tone.wav"), 5.0);
    QProcess fast;
    fast.start("ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-i",
                          QString::fromStdString(folder.file("tone.wav")), "-c:a", "aac",
                          "-movflags", "+faststart", QString::fromStdString(folder.file("f.m4a"))});
    ASSERT_TRUE(fast.waitForFinished(-1));
    const std::string m4a = TempFolder::read(folder.file("f.m4a"));
    folder.write("cut.m4a", m4a.substr(0, m4a.size() / 2));
    writeSourceFile(folder.file("tone.wav"), folder.file("whole.wma"), {});
    const std::string wma = TempFolder::read(folder.file("whole.wma"));
    folder.write("cut.wma", wma.substr(0, wma.size() * 4 / 10));
    folder.write("edge.wma", asfCutAtPacketEdge(wma, 10));
    writeSourceFile(folder.file("tone.wav"), folder.file("whole.aac"), {});
    const std::string aac = TempFolder::read(folder.file("whole.aac"));
    folder.write("cut.aac", aac.substr(0, aac.size() * 4 / 10));
    std::string garbage(3000, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 31 + 7) % 256);
    folder.write("garbage.aac",
                 aac.substr(0, aac.size() / 2) + garbage + aac.substr(aac.size() / 2));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"cut.m4a", "the file is damaged: a packet of its audio is broken or cut off"},
                 {"cut.wma", "the file is incomplete: it ends at byte "},
                 {"edge.wma", "the file is incomplete: it ends at byte "},
                 {"cut.aac", "the audio is damaged at 0:0"},
                 {"garbage.aac", "the audio is damaged at 0:0"},
                 {"missing.m4a", "cannot open the file: No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file(c.name);
        expectRefusal(decode(path), path, c.reason);
        expectRefusal(count(path), path, c.reason);
    }
}

// A tag editor that shrinks a WMA file's header leaves the file size in its properties as
// it was: the packets are whole, and the file is no cut one.
TEST(DecoderProgram, WmaFileSmallerThanItsPropertiesSayIsWhole) {
    TempFolder folder;
    std::string bytes = sourceFile(folder, "whole.wma", 2.0);
    const std::size_t properties = found(bytes, std::string(AsfFilePropertiesId, 16));
    putLittle(bytes, properties + 40, bytes.size() + 100000, 8);
    const std::string path = folder.write("retagged.wma", bytes);
    const Decoded decoded = decode(path);
    EXPECT_EQ(decoded.status, 0) << decoded.errors;
    EXPECT_EQ(count(path).status, 0);
}

// A chained Ogg file (two streams written one after the other) holds the audio of all its
// links, as ffmpeg decodes them.
TEST(DecoderProgram, ChainedOggFilesDecodeAndCountEveryLink) {
    TempFolder folder;
    for (const char* kind : {"ogg", "opus"}) {
        SCOPED_TRACE(kind);
        const std::string link = sourceFile(folder, std::string("link.") + kind, 3.0);
        const std::string path = folder.write(std::string("chained.") + kind, link + link);
        const std::uint64_t expected = ffmpegFrames(path, 2);
        const int rate = std::string(kind) == "opus" ? 48000 : 44100;
        EXPECT_GT(expected, static_cast<std::uint64_t>(rate) * 6 - 1000);
        EXPECT_EQ(count(path).output, std::to_string(expected) + " " + std::to_string(rate) + "\n");
        const Decoded decoded = decode(path);
        EXPECT_EQ(decoded.status, 0) << decoded.errors;
        const WavLength length = wavLength(decoded.output);
        EXPECT_EQ(length.named, length.held);
        EXPECT_NEAR(static_cast<double>(length.held), static_cast<double>(expected), rate / 10);
    }
}

// "--count" prints the exact frames of a lossless source and its sample rate, one line.
TEST(DecoderProgram, CountOfLosslessSourcesIsExact) {
    TempFolder folder;
    writeSineWav(folder.file("stereo.wav"), 2.5);
    writeSineWav(folder.file("mono.wav"), 1.25, 48000, 1);
    writeSourceFile(folder.file("stereo.wav"), folder.file("stereo.flac"), {});
    writeSourceFile(folder.file("mono.wav"), folder.file("mono.flac"), {});
    const struct {
        const char* name;
        const char* line;
    } cases[] = {{"stereo.wav", "110250 44100\n"},
                 {"mono.wav", "60000 48000\n"},
                 {"stereo.flac", "110250 44100\n"},
                 {"mono.flac", "60000 48000\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded counted = count(folder.file(c.name));
        EXPECT_EQ(counted.status, 0) << counted.errors;
        EXPECT_EQ(counted.output, c.line);
        EXPECT_EQ(counted.errors, "");
    }
}

// Packet tables that understate the audio (each AAC frame timed as 16 samples) put a
// short length in the header, found too short only while decoding: every frame is
// written all the same, and the decoder fails, whether the reader takes it all or, as
// lame does, stops at the header's length.
TEST(DecoderProgram, MoreAudioThanTheHeaderNamesFails) {
    TempFolder folder;
    std::string bytes = sourceFile(folder, "tables.m4a", 4.0);
    const std::size_t table = found(bytes, "stts");
    for (std::uint32_t entry = 0; entry < big(bytes, table + 8); ++entry) {
        const std::size_t delta = table + 16 + 8 * entry;
        if (big(bytes, delta) == 1024)
            putBig(bytes, delta, 16);
    }
    const std::string path = folder.write("understated.m4a", bytes);
    const std::string reason = "the file holds more audio than its header says";

    const Decoded decoded = decode(path);
    expectRefusal(decoded, path, reason);
    const WavLength length = wavLength(decoded.output);
    EXPECT_LT(length.named, 44100u);
    // The frames before the edit list's start (the encoder's delay, now at packet 64) are
    // left out, by ffmpeg too.
    EXPECT_GT(length.held, 44100u * 2);
    EXPECT_NEAR(static_cast<double>(length.held), static_cast<double>(ffmpegFrames(path, 2)), 2048);

    QProcess decoder;
    QProcess lame;
    decoder.setStandardOutputProcess(&lame);
    lame.start("lame", {"--quiet", "-", QString::fromStdString(folder.file("out.mp3"))});
    decoder.start(BREVLIN_DECODER, {QString::fromStdString(path)});
    ASSERT_TRUE(lame.waitForFinished(-1));
    ASSERT_TRUE(decoder.waitForFinished(-1));
    EXPECT_EQ(lame.exitCode(), 0);
    expectRefusal({decoder.exitStatus() == QProcess::NormalExit ? decoder.exitCode() : -1, "",
                   decoder.readAllStandardError().toStdString()},
                  path, reason);
}

// A sine tone's samples for ffmpeg's aevalsrc, of the given amplitude (1.0 is full scale).
QString sine(double amplitude) {
    return QString("%1*sin(2*PI*997*t)").arg(amplitude);
}

// Five seconds of a stereo wave (an aevalsrc expression per channel), encoded by the real
// lame.
std::string toneMp3(const TempFolder& folder, const std::string& name, const QString& wave) {
    const std::string wav = folder.file(name + ".wav");
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  QString("aevalsrc=%1|%1:s=44100:d=5").arg(wave), QString::fromStdString(wav)});
    EXPECT_TRUE(ffmpeg.waitForFinished(-1));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    const std::string mp3 = folder.file(name);
    QProcess lame;
    lame.start("lame", {"--quiet", QString::fromStdString(wav), QString::fromStdString(mp3)});
    EXPECT_TRUE(lame.waitForFinished(-1));
    EXPECT_EQ(lame.exitCode(), 0);
    return mp3;
}

struct Loudness {
    double lufs = 0;
    double peak = 0;
};

// ffmpeg's ebur128 filter over the files played one after the other. Its summary rounds
// to 0.1 dB, too coarse for a peak within 0.001; the filter's metadata on its last frame
// carries the same measure to three decimals.
Loudness ffmpegLoudness(const std::vector<std::string>& paths) {
    QStringList arguments{"-nostdin", "-nostats", "-loglevel", "error"};
    for (const std::string& path : paths)
        arguments << "-i" << QString::fromStdString(path);
    const QString meter = "ebur128=peak=sample:metadata=1,ametadata=print:file=-";
    arguments << "-filter_complex" << QString("concat=n=%1:v=0:a=1,%2").arg(paths.size()).arg(meter)
              << "-f"
              << "null"
              << "-";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    EXPECT_TRUE(ffmpeg.waitForFinished(-1));
    EXPECT_EQ(ffmpeg.exitCode(), 0);
    Loudness last;
    std::istringstream lines(ffmpeg.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("lavfi.r128.I=", 0) == 0)
            last.lufs = std::stod(line.substr(line.find('=') + 1));
        if (line.rfind("lavfi.r128.sample_peak=", 0) == 0)
            last.peak = std::stod(line.substr(line.find('=') + 1));
    }
    return last;
}

struct LoudnessLine {
    std::string what;
    double lufs = 0;
    double peak = 0;
    double gain = 0;
};

// The lines of "--loudness", each checked against the documented format.
std::vector<LoudnessLine> loudnessLines(const std::string& output) {
    static const std::regex format(
        R"((track|album) (-?\d+\.\d\d|-inf) \d+\.\d{6} ([-+]\d+\.\d\d|\+inf))");
    std::vector<LoudnessLine> parsed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_match(line, format)) << line;
        std::istringstream fields(line);
        LoudnessLine read;
        std::string lufs;
        std::string gain;
        fields >> read.what >> lufs >> read.peak >> gain;
        read.lufs = std::stod(lufs);
        read.gain = std::stod(gain);
        parsed.push_back(read);
    }
    return parsed;
}

Decoded loudness(const std::vector<std::string>& paths) {
    QStringList arguments{"--loudness"};
    for (const std::string& path : paths)
        arguments << QString::fromStdString(path);
    return runDecoder(arguments);
}

// Three tracks 6 dB apart measure as ffmpeg's meter measures each, and the album as the
// meter measures the three played one after the other: all tracks' audio together, which
// an average of the tracks' figures (here 2.4 dB quieter) would miss. Every level stays
// well above the relative gate, where joining the files changes the measure by a few
// hundredths at their seams.
TEST(DecoderProgram, LoudnessOfTracksAndAlbumIsWhatFfmpegsMeterMeasures) {
    TempFolder folder;
    const std::vector<std::string> tracks = {toneMp3(folder, "loud.mp3", sine(0.5)),
                                             toneMp3(folder, "middle.mp3", sine(0.25)),
                                             toneMp3(folder, "quiet.mp3", sine(0.125))};
    const Decoded measured = loudness(tracks);
    ASSERT_EQ(measured.status, 0) << measured.errors;
    EXPECT_EQ(measured.errors, "");
    const std::vector<LoudnessLine> lines = loudnessLines(measured.output);
    ASSERT_EQ(lines.size(), 4u) << measured.output;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool album = i == tracks.size();
        SCOPED_TRACE(album ? "album" : tracks[i]);
        EXPECT_EQ(lines[i].what, album ? "album" : "track");
        const Loudness expected =
            ffmpegLoudness(album ? tracks : std::vector<std::string>{tracks[i]});
        EXPECT_NEAR(lines[i].lufs, expected.lufs, 0.1);
        EXPECT_NEAR(lines[i].peak, expected.peak, 0.001);
        EXPECT_NEAR(lines[i].gain, -18 - lines[i].lufs, 0.0051);
    }
    EXPECT_NEAR(lines[0].lufs - lines[2].lufs, 12, 0.2);
    EXPECT_EQ(lines[3].peak, std::max({lines[0].peak, lines[1].peak, lines[2].peak}));
}

// A silent track has no loudness and no gain; it adds nothing to its album's loudness.
TEST(DecoderProgram, SilentTrackHasNoLoudnessAndLeavesTheAlbumAsItIs) {
    TempFolder folder;
    const std::string tone = toneMp3(folder, "tone.mp3", sine(0.25));
    const std::string silence = toneMp3(folder, "silence.mp3", sine(0));
    const Decoded alone = loudness({tone});
    const Decoded withSilence = loudness({tone, silence});
    ASSERT_EQ(alone.status, 0) << alone.errors;
    ASSERT_EQ(withSilence.status, 0) << withSilence.errors;
    const std::vector<LoudnessLine> lines = loudnessLines(withSilence.output);
    ASSERT_EQ(lines.size(), 3u);
    std::istringstream aloneLines(alone.output);
    std::string toneLine;
    std::string albumLine;
    std::getline(aloneLines, toneLine);
    std::getline(aloneLines, albumLine);
    EXPECT_EQ(withSilence.output, toneLine + "\ntrack -inf 0.000000 +inf\n" + albumLine + "\n");
}

// Any track that cannot be decoded whole fails the measure, naming that track in one line,
// and prints no figures at all: a damaged MP3 (cut short, or garbage in its middle) or a
// missing one, wherever it stands among the album's tracks.
TEST(DecoderProgram, LoudnessOfAnAlbumWithADamagedTrackFails) {
    TempFolder folder;
    const std::string loud = toneMp3(folder, "loud.mp3", sine(0.5));
    const std::string quiet = toneMp3(folder, "quiet.mp3", sine(0.125));
    const std::string whole = TempFolder::read(loud);
    std::string garbage = whole;
    for (std::size_t i = whole.size() / 2; i < whole.size() / 2 + 3000; ++i)
        garbage[i] = static_cast<char>((i * 31 + 7) % 256);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {{"cut.mp3", whole.substr(0, whole.size() / 2), "the file is incomplete"},
                 {"garbage.mp3", garbage, "the audio is damaged at 0:02"},
                 {"missing.mp3", "", "cannot open the file: No such file or directory"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.bytes.empty() ? folder.file(c.name) : folder.write(c.name, c.bytes);
        for (const std::vector<std::string>& album :
             {std::vector<std::string>{loud, path, quiet},
              {path, loud},
              std::vector<std::string>{loud, quiet, path}}) {
            const Decoded measured = loudness(album);
            expectRefusal(measured, path, c.reason);
            EXPECT_EQ(measured.output, "");
        }
    }
}

// A square wave near full scale comes out of lame's MP3 with peaks past it, as players
// decode it: the peak is taken from the decoded floats, not from samples clipped to 16 bits.
TEST(DecoderProgram, LoudnessPeakOfAClippingMp3IsAboveFullScale) {
    TempFolder folder;
    const std::string square = toneMp3(folder, "square.mp3", "0.99*sgn(sin(2*PI*441*t))");
    const Decoded measured = loudness({square});
    ASSERT_EQ(measured.status, 0) << measured.errors;
    const std::vector<LoudnessLine> lines = loudnessLines(measured.output);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_GT(lines[0].peak, 1.05);
    const Loudness expected = ffmpegLoudness({square});
    EXPECT_NEAR(lines[0].peak, expected.peak, 0.001);
    EXPECT_NEAR(lines[0].lufs, expected.lufs, 0.1);
}

} // namespace
