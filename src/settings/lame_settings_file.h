#pragma once

#include "settings/lame_settings.h"

#include <string>

// LAME settings files: an INI file with the sections GENERAL, SIMPLE, EXPERT_BASIC and
// EXPERT_ADVANCED holding every field of LameSettings.

// Writes every key, in file order, into the file at path. Keys already in the file are
// replaced where they stand; other sections, keys and comments stay as they were. The
// file is replaced once with all keys; when that fails, or when the file is marked
// read-only, the old file stays whole and the result is false.
bool SaveLameSettings(const std::string& path, const LameSettings& settings);

// Reads every key of the file at path into settings. A missing file reads as an empty
// one. A missing key, or a value that cannot be read, leaves its field unchanged, except
// for Mode (Simple), CLParams (Encoding), Target (Quality), UserParams (empty) and
// UseOnlyUserParams (false). Slider positions and spin values end within their ranges;
// a list index outside its list gives the field's default. The mode read is
// settings.GENERAL.Mode. Never throws; returns false only when reading failed halfway.
bool LoadLameSettings(const std::string& path, LameSettings& settings);
