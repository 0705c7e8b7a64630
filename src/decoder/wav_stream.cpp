/*
 * Writes decoded PCM to a descriptor as a WAV stream. header() builds a RIFF or RF64 header for
 * the frame count, and write() passes frames on up to that count while holding the ones past it in
 * m_held. Once the held frames exceed the padding, overrun() flushes them and write() passes
 * everything on from then on. finish() pads a short stream with silence or fails, and every byte
 * goes out through writeAll().
 */
#include "wav_stream.h"

#include "decode_error.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

// The largest 32-bit size, which also fills the RIFF and data size fields of an RF64 header.
constexpr std::uint32_t RiffLimit = 0xFFFFFFFFu;
// The RIFF id, size and "WAVE" take 12 bytes, the fmt chunk with its 16-byte body takes 24, and
// the data chunk's id and size take 8.
constexpr std::size_t PlainHeaderBytes = 44;
// The ds64 chunk's 8-byte id and size plus the 28-byte body that header() writes.
constexpr std::size_t Ds64ChunkBytes = 36;

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The low 32 bits go first, so the 64-bit value is little-endian too.
void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value & RiffLimit));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

} // namespace

WavStream::WavStream(int fd, int sampleRate, int channels, int bitsPerSample, std::uint64_t frames,
                     std::uint64_t paddingFrames)
    : m_fd(fd), m_sampleRate(sampleRate), m_channels(channels), m_bitsPerSample(bitsPerSample),
      m_frameBytes(static_cast<std::size_t>(channels * bitsPerSample / 8)), m_frames(frames),
      m_padding(paddingFrames) {}

std::string WavStream::header(int sampleRate, int channels, int bitsPerSample,
                              std::uint64_t frames) {
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    const std::uint64_t dataBytes = frames * blockAlign;
    // The RIFF size counts everything after its own 8 bytes, and the ds64 chunk is added for the
    // test. For example, 2 channels of 16 bits give blockAlign 4, so 44100 frames give 176400 data
    // bytes and a RIFF size of 176436, far below the limit.
    const bool rf64 = dataBytes + PlainHeaderBytes - 8 + Ds64ChunkBytes > RiffLimit;
    std::string out;
    out += rf64 ? "RF64" : "RIFF";
    put32(out, rf64 ? RiffLimit : static_cast<std::uint32_t>(dataBytes + PlainHeaderBytes - 8));
    out += "WAVE";
    if (rf64) {
        // The real sizes, for the RIFF and data chunks whose 32-bit fields say "see ds64".
        out += "ds64";
        put32(out, 28);
        put64(out, dataBytes + PlainHeaderBytes - 8 + Ds64ChunkBytes);
        put64(out, dataBytes);
        put64(out, frames);
        put32(out, 0);
    }
    out += "fmt ";
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, which is frames per second times bytes per frame.
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    put32(out, rf64 ? RiffLimit : static_cast<std::uint32_t>(dataBytes));
    return out;
}

void WavStream::writeHeader() {
    const std::string bytes = header(m_sampleRate, m_channels, m_bitsPerSample, m_frames);
    writeAll(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

void WavStream::write(const unsigned char* data, std::size_t frames) {
    if (!m_overrun) {
        // Before an overrun, m_written never exceeds m_frames, so room is what the header's length
        // still allows.
        const std::uint64_t room = m_frames - std::min(m_written, m_frames);
        const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(frames, room));
        writeAll(data, taken * m_frameBytes);
        m_written += taken;
        // Frames past the length wait until they are more than the padding.
        m_held.insert(m_held.end(), data + taken * m_frameBytes, data + frames * m_frameBytes);
        // Held frames accumulate across calls. For example, with a length of 1000 and 900 frames
        // written, a call with 300 frames writes 100 and holds 200; with a padding of 1152 this is
        // no overrun yet.
        if (m_held.size() / m_frameBytes > m_padding)
            overrun();
        return;
    }
    writeAll(data, frames * m_frameBytes);
    m_written += frames;
}

// From here the reader's stop is to be expected: the write then fails with EPIPE and the
// stream fails with its reason, where the signal would end the program without a word
// (and its caller takes an end by a broken pipe for the encoder's choice, no failure).
void WavStream::overrun() {
    m_overrun = true;
    std::signal(SIGPIPE, SIG_IGN);
    // Swapping leaves m_held empty before the write, which may throw.
    std::vector<unsigned char> held;
    held.swap(m_held);
    writeAll(held.data(), held.size());
    m_written += held.size() / m_frameBytes;
}

void WavStream::finish(std::uint64_t slackFrames) {
    if (m_overrun)
        throw DecodeError(moreAudio());
    // The held frames, at most the padding, are dropped here.
    m_held.clear();
    // This cannot underflow, since without an overrun m_written stays at most m_frames.
    const std::uint64_t missing = m_frames - m_written;
    if (missing > slackFrames)
        throw DecodeError::incomplete(m_written, m_frames, m_sampleRate);
    const std::vector<unsigned char> silence(static_cast<std::size_t>(missing) * m_frameBytes, 0);
    writeAll(silence.data(), silence.size());
    m_written = m_frames;
}

void WavStream::writeAll(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(m_fd, data, size);
        if (count < 0 && errno == EINTR)
            continue;
        // After an overrun, every failed write is reported as the more-audio error, including
        // EPIPE from a reader that stopped at the header's length.
        if (count < 0 && m_overrun)
            throw DecodeError(moreAudio());
        if (count < 0)
            throw DecodeError(std::string("cannot write the audio: ") + std::strerror(errno));
        data += count;
        size -= static_cast<std::size_t>(count);
    }
}

std::string WavStream::moreAudio() const {
    return "the file holds more audio than its header says: more than " +
           DecodeError::minutes(m_frames, m_sampleRate);
}
