#pragma once

#include <string>

// The playing time of an audio file in seconds as python3-mutagen reads it, independent of
// the program's own reading; -1 when mutagen cannot read it.
double lengthWithMutagen(const std::string& path);
