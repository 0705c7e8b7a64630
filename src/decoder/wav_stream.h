#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A WAV stream of a known length written to a descriptor that may be a pipe: the header
// comes first and names the length, since the reader cannot seek back to learn it (the
// encoder shows its progress from it). The stream holds exactly the frames the header
// names: audio beyond them is dropped, and a shortfall within the allowed slack is
// filled with silence. Streams of 4 GiB and more are written as RF64.
class WavStream {
public:
    WavStream(int fd, int sampleRate, int channels, int bitsPerSample, std::uint64_t frames);

    // The header; called once before the first frames.
    void writeHeader();
    // Interleaved little-endian frames of the stream's format.
    void write(const unsigned char* data, std::size_t frames);
    // Ends the stream: a shortfall of at most slackFrames is filled with silence, a larger
    // one raises DecodeError, since the input ended before the audio its header promised.
    void finish(std::uint64_t slackFrames);

    std::uint64_t framesWritten() const { return m_written; }
    // The header for a stream of this shape and length.
    static std::string header(int sampleRate, int channels, int bitsPerSample,
                              std::uint64_t frames);

private:
    void writeAll(const unsigned char* data, std::size_t size);

    int m_fd;
    int m_sampleRate;
    int m_channels;
    int m_bitsPerSample;
    std::size_t m_frameBytes;
    std::uint64_t m_frames;
    std::uint64_t m_written = 0;
};
