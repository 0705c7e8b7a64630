#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A WAV stream written to a descriptor that may be a pipe: the header comes first and
// names the length, since the reader cannot seek back to learn it (the encoder shows its
// progress from it, and stops reading where the header's length ends).
//
// The length in the header is the one known before the first frame (counted from the
// file's packets). Should the decoding find more audio, that length is found only at the
// end, too late for a header already read from a pipe: the further frames are written
// all the same, for a reader that takes them, and the stream fails (the write that finds
// the reader gone, or finish()), so that a copy cut at the header's length is never
// taken for the whole. Only frames within paddingFrames past the length are dropped
// without a word when the audio ends there: that is the rest of the codec's last frame,
// the encoder's padding, which the file's tables cut off. A shortfall within the allowed
// slack is filled with silence. Streams of 4 GiB and more are written as RF64.
class WavStream {
public:
    WavStream(int fd, int sampleRate, int channels, int bitsPerSample, std::uint64_t frames,
              std::uint64_t paddingFrames);

    // The header; called once before the first frames.
    void writeHeader();
    // Interleaved little-endian frames of the stream's format.
    void write(const unsigned char* data, std::size_t frames);
    // Ends the stream: a shortfall of at most slackFrames is filled with silence, a larger
    // one raises DecodeError, since the input ended before the audio its header promised;
    // so does audio past the header's length beyond the padding.
    void finish(std::uint64_t slackFrames);

    std::uint64_t framesWritten() const { return m_written; }
    // The header for a stream of this shape and length.
    static std::string header(int sampleRate, int channels, int bitsPerSample,
                              std::uint64_t frames);

private:
    void overrun();
    void writeAll(const unsigned char* data, std::size_t size);
    std::string moreAudio() const;

    int m_fd;
    int m_sampleRate;
    int m_channels;
    int m_bitsPerSample;
    std::size_t m_frameBytes;
    std::uint64_t m_frames;
    std::uint64_t m_padding;
    std::uint64_t m_written = 0;
    std::vector<unsigned char> m_held;
    bool m_overrun = false;
};
