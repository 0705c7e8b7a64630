#pragma once

#include <string>
#include <vector>

// The kinds of audio file the program handles. Only the extension decides a kind; the
// content of a file is never inspected. Each test takes an extension with or without its
// leading dot, in any letter case.

// Every kind admitted to the file list, in the order a dropped folder is searched.
const std::vector<std::string>& SupportedExtensions();

// wav pcm aif aiff raw mp3 mp2 mp1 mpg flac ogg opus m4a m4b aac wma wv
bool IsSupportedExt(const std::string& ext);
// wav pcm raw aif aiff flac ogg opus m4a m4b aac wma wv: encoded to MP3
bool IsEncodableExt(const std::string& ext);
// m4a m4b aac wma wv: the encoder cannot read them; the program's decoder turns them into
// a WAV stream that it reads from a pipe.
bool IsDecoderInputExt(const std::string& ext);
// flac ogg opus m4a m4b aac wma wv: sources with tags of their own, which go into the
// new MP3.
bool IsTaggedSourceExt(const std::string& ext);
bool IsMpegAudioExt(const std::string& ext); // mp3 mp2 mp1 mpg: decoded to WAV, drawn bold

// The extension of a path's name part, without the dot, lower-cased ("" when none).
std::string KindOf(const std::string& path);
