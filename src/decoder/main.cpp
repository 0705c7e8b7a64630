// brevlin-decode IN: writes the audio of IN as a WAV stream to standard output, its true
// length in the header, for the encoder to read from a pipe. Anything wrong ends it with
// one line on standard error and a nonzero exit status.
#include "audio_decoder.h"
#include "decode_error.h"
#include "wav_stream.h"

extern "C" {
#include <libavutil/log.h>
}

#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brevlin-decode INPUT > OUTPUT.wav\n");
        return 2;
    }
    // An encoder that stops reading ends the decoder at once, whatever the caller ignores.
    std::signal(SIGPIPE, SIG_DFL);
    // The libraries' own chatter would end up in the encoder's log; the decoder says
    // what went wrong in one line of its own.
    av_log_set_level(AV_LOG_QUIET);
    const char* input = argv[1];
    try {
        AudioDecoder decoder(input);
        WavStream stream(STDOUT_FILENO, decoder.sampleRate(), decoder.channels(),
                         decoder.bitsPerSample(), decoder.frameCount());
        stream.writeHeader();
        decoder.decode([&stream](const unsigned char* data, std::size_t frames) {
            stream.write(data, frames);
        });
        stream.finish(decoder.slackFrames());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brevlin-decode: %s: %s\n", input, error.what());
        return 1;
    }
    return 0;
}
