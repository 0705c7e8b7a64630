#include "wav_stream.h"

#include "decode_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t RiffLimit = 0xFFFFFFFFu;
constexpr std::size_t PlainHeaderBytes = 44;
constexpr std::size_t Ds64ChunkBytes = 36;

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void put64(std::string& out, std::uint64_t value) {
    put32(out, static_cast<std::uint32_t>(value & RiffLimit));
    put32(out, static_cast<std::uint32_t>(value >> 32));
}

std::string minutesText(std::uint64_t frames, int sampleRate) {
    const std::uint64_t seconds = frames / static_cast<std::uint64_t>(sampleRate);
    const std::uint64_t rest = seconds % 60;
    return std::to_string(seconds / 60) + (rest < 10 ? ":0" : ":") + std::to_string(rest);
}

} // namespace

WavStream::WavStream(int fd, int sampleRate, int channels, int bitsPerSample, std::uint64_t frames)
    : m_fd(fd), m_sampleRate(sampleRate), m_channels(channels), m_bitsPerSample(bitsPerSample),
      m_frameBytes(static_cast<std::size_t>(channels * bitsPerSample / 8)), m_frames(frames) {}

std::string WavStream::header(int sampleRate, int channels, int bitsPerSample,
                              std::uint64_t frames) {
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
    const std::uint64_t dataBytes = frames * blockAlign;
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
    const std::uint64_t room = m_frames - m_written;
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(frames, room));
    writeAll(data, taken * m_frameBytes);
    m_written += taken;
}

void WavStream::finish(std::uint64_t slackFrames) {
    const std::uint64_t missing = m_frames - m_written;
    if (missing > slackFrames)
        throw DecodeError("the audio ends at " + minutesText(m_written, m_sampleRate) + " of " +
                          minutesText(m_frames, m_sampleRate) + ": the file is incomplete");
    const std::vector<unsigned char> silence(static_cast<std::size_t>(missing) * m_frameBytes, 0);
    writeAll(silence.data(), silence.size());
    m_written = m_frames;
}

void WavStream::writeAll(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = ::write(m_fd, data, size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw DecodeError(std::string("cannot write the audio: ") + std::strerror(errno));
        data += count;
        size -= static_cast<std::size_t>(count);
    }
}
