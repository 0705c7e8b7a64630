// brevlin-decode IN: writes the audio of IN as a WAV stream to standard output, its true
// length in the header, for the encoder to read from a pipe.
// brevlin-decode --count IN: decodes the whole of IN, writing no audio, and prints the
// frames it holds and their sample rate as one line "<frames> <samplerate>".
// brevlin-decode --from START [--to END] IN (or --to END alone, from the first frame): writes
// exactly the frames START to END (END not included; without --to, to the end of the
// audio), counted at the source's own rate, as a WAV stream whose header names END - START
// frames. The audio is decoded from a point before START (a seek point of a lossless
// file whose position the demuxer names exactly, else the first frame) and the frames
// before START dropped, so that the cuts of a file joined are its whole decoding, sample
// for sample. A range that
// starts past its end, or past the end of the audio, or ends past it, is refused.
// brevlin-decode --loudness IN...: decodes each IN (the tracks of one album, in order)
// whole and prints, once all are measured, one line per IN and then one for the album:
//     track <lufs> <peak> <gain>
//     ...
//     album <lufs> <peak> <gain>
// lufs is the EBU R128 integrated loudness (two decimals; "-inf" when nothing rises above
// the gate: silence, or under 400 ms), peak the sample peak as a linear factor of full
// scale (six decimals, above 1.000000 for audio that clips), gain the ReplayGain 2.0 gain
// in dB, -18 - lufs taken before rounding (two decimals, signed; "+inf" with "-inf").
// The album's loudness is that of all tracks' audio together, its peak the tracks' highest.
// Each IN is measured as the decoder gives it to the encoder: one or two channels, more
// mixed down to two, which is what an MP3 holds anyway; a mono track counts as one channel.
// Anything wrong ends either with one line on standard error and a nonzero exit status.
#include "audio_decoder.h"
#include "decode_error.h"
#include "frame_range.h"
#include "loudness_meter.h"
#include "wav_stream.h"

extern "C" {
#include <libavutil/log.h>
}

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

void writeWav(const char* input) {
    AudioDecoder decoder(input);
    WavStream stream(STDOUT_FILENO, decoder.sampleRate(), decoder.channels(),
                     decoder.bitsPerSample(), decoder.countFrames(), decoder.paddingFrames());
    stream.writeHeader();
    decoder.decode(
        [&stream](const unsigned char* data, std::size_t frames) { stream.write(data, frames); });
    stream.finish(decoder.slackFrames());
}

void printCount(const char* input) {
    AudioDecoder decoder(input);
    unsigned long long frames = 0;
    decoder.decode([&frames](const unsigned char*, std::size_t count) { frames += count; });
    decoder.checkLength(frames);
    std::printf("%llu %d\n", frames, decoder.sampleRate());
}

// Adds the whole of input to the meter as its next track; a cut-off file fails as in
// printCount().
void measure(LoudnessMeter& meter, const char* input) {
    AudioDecoder decoder(input, AudioDecoder::Samples::Float);
    meter.startTrack(static_cast<unsigned int>(decoder.channels()),
                     static_cast<unsigned long>(decoder.sampleRate()));
    unsigned long long frames = 0;
    decoder.decode([&](const unsigned char* data, std::size_t count) {
        meter.add(reinterpret_cast<const float*>(data), count);
        frames += count;
    });
    decoder.checkLength(frames);
}

void printMeasure(const char* what, double lufs, double peak) {
    std::printf("%s %.2f %.6f %+.2f\n", what, lufs, peak, LoudnessMeter::gain(lufs));
}

void printLoudness(const LoudnessMeter& meter) {
    for (std::size_t track = 0; track < meter.tracks(); ++track)
        printMeasure("track", meter.trackLoudness(track), meter.trackPeak(track));
    printMeasure("album", meter.albumLoudness(), meter.albumPeak());
}

// Thrown by the sink once the range is written, to end the decoding there.
struct RangeWritten {};

void writeRange(const char* input, std::uint64_t start, std::optional<std::uint64_t> end) {
    AudioDecoder decoder(input);
    const std::uint64_t total = decoder.countFrames();
    const std::uint64_t last = end.value_or(total);
    if (start > last || last > total)
        throw DecodeError("the range " + std::to_string(start) + " to " + std::to_string(last) +
                          " is not within the audio's " + std::to_string(total) + " frames");
    FrameRange range(start, last);
    WavStream stream(STDOUT_FILENO, decoder.sampleRate(), decoder.channels(),
                     decoder.bitsPerSample(), range.frames(), 0);
    stream.writeHeader();
    decoder.startAt(start);
    const std::size_t frameBytes =
        static_cast<std::size_t>(decoder.channels() * decoder.bitsPerSample() / 8);
    try {
        if (!range.done())
            decoder.decode([&](const unsigned char* data, std::size_t frames) {
                const FrameRange::Part part = range.take(frames);
                stream.write(data + part.first * frameBytes, part.count);
                if (range.done())
                    throw RangeWritten();
            });
    } catch (const RangeWritten&) {
    }
    stream.finish(decoder.slackFrames());
}

// The command line: the mode and its input, or none for a wrong one.
struct Command {
    enum Mode { Whole, Count, Range, Loudness } mode = Whole;
    std::uint64_t start = 0;
    std::optional<std::uint64_t> end;
    const char* input = nullptr;
};

std::optional<Command> parse(int argc, char** argv) {
    Command command;
    if (argc == 2) {
        command.input = argv[1];
        return command;
    }
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        command.mode = Command::Count;
        command.input = argv[2];
        return command;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--loudness") == 0) {
        command.mode = Command::Loudness;
        command.input = argv[2];
        return command;
    }
    if (argc != 4 && argc != 6)
        return std::nullopt;
    command.mode = Command::Range;
    bool hasStart = false;
    for (int at = 1; at + 1 < argc; at += 2) {
        const std::optional<std::uint64_t> frame = FrameRange::parseFrame(argv[at + 1]);
        if (!frame)
            return std::nullopt;
        if (std::strcmp(argv[at], "--from") == 0 && !hasStart) {
            command.start = *frame;
            hasStart = true;
        } else if (std::strcmp(argv[at], "--to") == 0 && !command.end) {
            command.end = frame;
        } else {
            return std::nullopt;
        }
    }
    command.input = argv[argc - 1];
    return command;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Command> command = parse(argc, argv);
    if (!command) {
        std::fprintf(stderr, "usage: brevlin-decode INPUT > OUTPUT.wav\n"
                             "       brevlin-decode --from START [--to END] INPUT > OUTPUT.wav\n"
                             "       brevlin-decode --count INPUT\n"
                             "       brevlin-decode --loudness INPUT...\n");
        return 2;
    }
    // An encoder that stops reading ends the decoder at once, whatever the caller ignores.
    std::signal(SIGPIPE, SIG_DFL);
    // The libraries' own chatter would end up in the encoder's log; the decoder says
    // what went wrong in one line of its own.
    av_log_set_level(AV_LOG_QUIET);
    const char* input = command->input;
    try {
        if (command->mode == Command::Count) {
            printCount(input);
        } else if (command->mode == Command::Range) {
            writeRange(input, command->start, command->end);
        } else if (command->mode == Command::Loudness) {
            LoudnessMeter meter;
            for (int arg = 2; arg < argc; ++arg)
                measure(meter, input = argv[arg]);
            printLoudness(meter);
        } else {
            writeWav(input);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brevlin-decode: %s: %s\n", input, error.what());
        return 1;
    }
    return 0;
}
