#pragma once

#include <string>

// Writes a 16-bit PCM WAV file holding a sine tone, for feeding the real encoder.
void writeSineWav(const std::string& path, double seconds, int sampleRate = 44100,
                  int channels = 2);
