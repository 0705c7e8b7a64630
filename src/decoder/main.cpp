// brevlin-decode IN: writes the audio of IN as a WAV stream to standard output, its true
// length in the header, for the encoder to read from a pipe.
// brevlin-decode --count IN: decodes the whole of IN, writing no audio, and prints the
// frames it holds and their sample rate as one line "<frames> <samplerate>".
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
#include "loudness_meter.h"
#include "wav_stream.h"

extern "C" {
#include <libavutil/log.h>
}

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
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

enum class Mode { Wav, Count, Loudness, Usage };

Mode modeOf(int argc, char** argv) {
    if (argc == 2)
        return Mode::Wav;
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0)
        return Mode::Count;
    if (argc >= 3 && std::strcmp(argv[1], "--loudness") == 0)
        return Mode::Loudness;
    return Mode::Usage;
}

} // namespace

int main(int argc, char** argv) {
    const Mode mode = modeOf(argc, argv);
    if (mode == Mode::Usage) {
        std::fprintf(stderr, "usage: brevlin-decode INPUT > OUTPUT.wav\n"
                             "       brevlin-decode --count INPUT\n"
                             "       brevlin-decode --loudness INPUT...\n");
        return 2;
    }
    // An encoder that stops reading ends the decoder at once, whatever the caller ignores.
    std::signal(SIGPIPE, SIG_DFL);
    // The libraries' own chatter would end up in the encoder's log; the decoder says
    // what went wrong in one line of its own.
    av_log_set_level(AV_LOG_QUIET);
    const char* input = argv[argc - 1];
    try {
        if (mode == Mode::Count) {
            printCount(input);
        } else if (mode == Mode::Loudness) {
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
