/*
 * Writes a test WAV file: a 44-byte RIFF header for 16-bit PCM, then a 440 Hz sine at 0.3 of full
 * scale, with the same sample copied into every channel. All samples are gathered in one buffer
 * and written with a single call.
 */
#include "wav_writer.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace {

// Emits the lowest `bytes` bytes of value, least significant first, as RIFF requires; 16 with two
// bytes gives 0x10 then 0x00.
void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

void writeSineWav(const std::string& path, double seconds, int sampleRate, int channels) {
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    // Two bytes per sample: 3.0 s at 44100 Hz stereo is 132300 frames and 529200 bytes.
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // 36 counts "WAVE", the 24-byte fmt chunk and the 8-byte data chunk header.
    putLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(channels * 2), 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, dataBytes, 4);
    std::vector<char> block;
    block.reserve(static_cast<std::size_t>(dataBytes));
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double sample = 0.3 * std::sin(2 * M_PI * 440.0 * frame / sampleRate);
        // Going through int16_t keeps the two's-complement bits of negative samples.
        const auto value = static_cast<std::uint16_t>(static_cast<std::int16_t>(sample * 32767));
        for (int channel = 0; channel < channels; ++channel) {
            block.push_back(static_cast<char>(value & 0xFF));
            block.push_back(static_cast<char>(value >> 8));
        }
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
}
