#pragma once

#include "settings/lame_settings.h"

#include <string>

// The parameter texts LAME is started with. Interactive texts end with the placeholders
// "<input_file> <output_file>", which the caller replaces by the paths; batch texts end
// without them, and the batch conversion appends the paths itself.

// Parameters of an encoding (WAV, AIFF or raw PCM to MP3, and MP3 re-encoding).
std::string GetEncodingParams(const LameSettings& settings, bool batch);

// Parameters of a decoding (MP3, MP2, MP1 to WAV); the same in both modes.
std::string GetDecodingParams(const LameSettings& settings, bool batch);

// The text of the command-line view: the LAME path as configured (unquoted, even with
// blanks), one blank, and the encoding or decoding parameters as CLParams chooses.
std::string GetMCLText(const LameSettings& settings, const std::string& lamePath, bool batch);
