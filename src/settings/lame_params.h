#pragma once

#include "settings/lame_settings.h"

#include <optional>
#include <string>

class LangIni;

// The parameter texts LAME is started with. Interactive texts end with the placeholders
// "<input_file> <output_file>", which the caller replaces by the paths; batch texts end
// without them, and the batch conversion appends the paths itself.

// The encoder build a parameter text is meant for. LAME on Linux has no "--priority" (only
// its Windows builds know it, and Debian's lame ends with "unrecognized option"), so texts
// for this system leave it out and the choice becomes the encoder process's nice value
// (EncoderNiceValue). The BAT export targets Windows and keeps the switch.
enum class LameTarget { ThisSystem, Windows };

// Parameters of an encoding (WAV, AIFF or raw PCM to MP3, and MP3 re-encoding).
std::string GetEncodingParams(const LameSettings& settings, bool batch,
                              LameTarget target = LameTarget::ThisSystem);

// Parameters of a decoding (MP3, MP2, MP1 to WAV); the same in both modes.
std::string GetDecodingParams(const LameSettings& settings, bool batch,
                              LameTarget target = LameTarget::ThisSystem);

// The nice value the encoder process is started with in place of "--priority": "0 - Idle"
// 19, "1 - Low" 10, "2 - Normal" 0, "3 - High" -5, "4 - Highest" -10. None for "LAME
// default", and none wherever the Windows texts carry no "--priority" (an encoding in
// Simple mode, or with only the user's parameters), so this process's own level applies.
std::optional<int> EncoderNiceValue(const LameSettings& settings, bool decoding);

// The log's note when the user may not raise the encoder's priority as far as chosen.
std::string PriorityNotRaisedNote(const LangIni& lang, const LameSettings& settings);

// The text of the command-line view: the LAME path as configured (unquoted, even with
// blanks), one blank, and the encoding or decoding parameters as CLParams chooses.
std::string GetMCLText(const LameSettings& settings, const std::string& lamePath);
