#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct AVFrame;
struct AVPacket;

// The audio of one file, decoded by the FFmpeg libraries into interleaved little-endian
// integer PCM the encoder reads: one or two channels (more are mixed down to two), the
// source's sample rate, 24 bits for lossless sources deeper than 16 bits and 16 bits for
// everything else; or, for measuring, as 32-bit floats (full scale 1.0, peaks past it
// kept). The file is opened only as the kind its extension names. Raises
// DecodeError, with the reason, for a file it cannot open or that is damaged: a clean
// stream is the only success.
class AudioDecoder {
public:
    // Receives each block of decoded frames.
    using Sink = std::function<void(const unsigned char* data, std::size_t frames)>;

    enum class Samples { Pcm, Float };

    explicit AudioDecoder(const std::string& path, Samples samples = Samples::Pcm);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int sampleRate() const;
    int channels() const;
    // 16 or 24 for integer PCM, 32 for floats.
    int bitsPerSample() const;
    // The length of the audio in frames, counted from the packets of the whole file in a
    // pass that reads them without decoding: the file's fields that name a length may be
    // wrong. Raises DecodeError for a damaged file and for one whose fields name a longer
    // length than its packets hold (a file cut short).
    std::uint64_t countFrames() const;
    // Raises DecodeError when frames fall short of the length the file's fields name by
    // more than the slack: the file was cut short.
    void checkLength(std::uint64_t frames) const;
    // The frames the codec may give less than the file names (its start-up delay).
    std::uint64_t slackFrames() const;
    // The frames the codec may give past the length the file's packets name: the rest of
    // its last fixed-size frame, which the container cuts off as the encoder's padding.
    std::uint64_t paddingFrames() const;

    // Makes decode() hand out the frames from frame on, dropping those before it, exactly
    // as a decoding from the first frame gives them. For lossless codecs that need no
    // frames before a point to decode it (FLAC, WavPack, TTA, PCM) the decoding starts
    // from a seek point at or before frame, once the demuxer names that point's exact
    // position; otherwise, and for the others, it starts from the first frame.
    void startAt(std::uint64_t frame);
    // Decodes the stream, from the start or the frame startAt() named, into sink.
    void decode(const Sink& sink);

private:
    struct Libraries;
    void decodePacket(AVPacket* packet, AVFrame* frame, const Sink& sink);
    void convert(const AVFrame* frame, const Sink& sink);
    const unsigned char* packed(int frames);
    void handOut(const unsigned char* data, std::uint64_t frames, const Sink& sink);
    [[noreturn]] void damaged(int error) const;
    void checkFileSize() const;
    bool seeksExactly() const;
    bool seekBefore(std::uint64_t frame);
    void reopen();

    std::unique_ptr<Libraries> m_av;
};
