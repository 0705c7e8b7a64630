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
// everything else. Raises DecodeError, with the library's reason, for a file it cannot
// open or decode.
class AudioDecoder {
public:
    // Receives each block of decoded frames.
    using Sink = std::function<void(const unsigned char* data, std::size_t frames)>;

    explicit AudioDecoder(const std::string& path);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    int sampleRate() const;
    int channels() const;
    int bitsPerSample() const;
    // The length of the audio in frames, from the file's own tables where it has them,
    // otherwise counted from its packets before decoding.
    std::uint64_t frameCount() const { return m_frameCount; }
    // The frames the codec may give less than the tables say (its start-up delay).
    std::uint64_t slackFrames() const;

    // Decodes the whole stream into sink.
    void decode(const Sink& sink);

private:
    struct Libraries;
    void decodePacket(AVPacket* packet, AVFrame* frame, const Sink& sink);
    void convert(const AVFrame* frame, const Sink& sink);
    const unsigned char* packed(int frames);

    std::unique_ptr<Libraries> m_av;
    std::uint64_t m_frameCount = 0;
};
