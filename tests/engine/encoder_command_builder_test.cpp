// The argument vectors every encoder start gets: the window's texts take the paths in place
// of their placeholders, the batch run's texts take them as the last two arguments, and
// the kinds the encoder cannot open come through the decoder. The two ways differ for a
// user's text that names a placeholder or leaves a quote open, and each run keeps its own.
#include "engine/encoder_command_builder.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;
using Paths = EncoderCommandBuilder::Paths;

TEST(EncoderCommandBuilder, ArgumentVectors) {
    const std::string odd = "/m/a b \"c\" it's $(x).wav";
    const struct {
        const char* name;
        Paths paths;
        std::string parameters;
        std::string input;
        Args arguments;
        Args decoderArguments; // empty: no decoder
    } cases[] = {
        {"window encode",
         Paths::InPlaceholders,
         " --nohist -V 2 --tt \"My Song\" <input_file> <output_file>",
         odd,
         {"--nohist", "-V", "2", "--tt", "My Song", odd, "/o/part"},
         {}},
        {"window decode",
         Paths::InPlaceholders,
         "--decode -t <input_file> <output_file>",
         "/m/x.MP3",
         {"--decode", "-t", "/m/x.MP3", "/o/part"},
         {}},
        {"window pipeline",
         Paths::InPlaceholders,
         " --nohist -V 2 <input_file> <output_file>",
         "/m/it's.m4a",
         {"--nohist", "-V", "2", "/dev/stdin", "/o/part"},
         {"/m/it's.m4a"}},
        {"batch encode",
         Paths::Appended,
         " --nohist  -V 2",
         odd,
         {"--nohist", "-V", "2", odd, "/o/part"},
         {}},
        {"batch decode",
         Paths::Appended,
         "--decode -t",
         "/m/x.mp3",
         {"--decode", "-t", "/m/x.mp3", "/o/part"},
         {}},
        {"batch pipeline",
         Paths::Appended,
         " --nohist ",
         "-x.wma",
         {"--nohist", "/dev/stdin", "/o/part"},
         {"./-x.wma"}},
        {"relative names that look like switches",
         Paths::Appended,
         "-V 2",
         "-V0.wav",
         {"-V", "2", "./-V0.wav", "/o/part"},
         {}},
        {"window: a placeholder in the user's text takes the path",
         Paths::InPlaceholders,
         "--tc <input_file> -V 2 <input_file> <output_file>",
         "/m/a.wav",
         {"--tc", "/m/a.wav", "-V", "2", "<input_file>", "/o/part"},
         {}},
        {"batch: a placeholder in the user's text stays as written",
         Paths::Appended,
         "--tc <input_file> -V 2",
         "/m/a.wav",
         {"--tc", "<input_file>", "-V", "2", "/m/a.wav", "/o/part"},
         {}},
        {"window: an open quote takes in the paths",
         Paths::InPlaceholders,
         "--tc \"open <input_file> <output_file>",
         "/m/a.wav",
         {"--tc", "open /m/a.wav /o/part"},
         {}},
        {"batch: an open quote ends before the paths",
         Paths::Appended,
         "--tc \"open",
         "/m/a.wav",
         {"--tc", "open", "/m/a.wav", "/o/part"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncoderCommandBuilder builder("/usr/bin/lame", c.parameters, c.paths);
        builder.setDecoder("/opt/brevlin-decode");
        builder.setNiceValue(10);
        const EncoderCommand command = builder.command(c.input, "/o/part");
        EXPECT_EQ(command.program, "/usr/bin/lame");
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.niceValue, 10);
        ASSERT_EQ(command.decoder.has_value(), !c.decoderArguments.empty());
        if (command.decoder) {
            EXPECT_EQ(command.decoder->program, "/opt/brevlin-decode");
            EXPECT_EQ(command.decoder->arguments, c.decoderArguments);
        }
    }
}

} // namespace
