// brevlin-decode IN: writes the audio of IN as a WAV stream to standard output, its true
// length in the header, for the encoder to read from a pipe.
// brevlin-decode --count IN: decodes the whole of IN, writing no audio, and prints the
// frames it holds and their sample rate as one line "<frames> <samplerate>".
// Anything wrong ends either with one line on standard error and a nonzero exit status.
#include "audio_decoder.h"
#include "decode_error.h"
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

} // namespace

int main(int argc, char** argv) {
    const bool count = argc == 3 && std::strcmp(argv[1], "--count") == 0;
    if (argc != 2 && !count) {
        std::fprintf(stderr, "usage: brevlin-decode INPUT > OUTPUT.wav\n"
                             "       brevlin-decode --count INPUT\n");
        return 2;
    }
    // An encoder that stops reading ends the decoder at once, whatever the caller ignores.
    std::signal(SIGPIPE, SIG_DFL);
    // The libraries' own chatter would end up in the encoder's log; the decoder says
    // what went wrong in one line of its own.
    av_log_set_level(AV_LOG_QUIET);
    const char* input = argv[argc - 1];
    try {
        if (count)
            printCount(input);
        else
            writeWav(input);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brevlin-decode: %s: %s\n", input, error.what());
        return 1;
    }
    return 0;
}
