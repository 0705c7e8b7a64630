#pragma once

#include <cstddef>
#include <memory>

// The loudness of the tracks of one album as ReplayGain 2.0 takes it: the EBU R128
// integrated loudness (in LUFS) and the sample peak (linear, 1.0 full scale, max over the
// channels) of each track, measured by libebur128; and of the album, whose loudness is
// that of all its tracks' audio together (their gated blocks pooled), not an average of
// the tracks' figures. Loudness is -infinity for a track with no block above the gate
// (silence, or less than 400 ms of audio). Raises DecodeError when libebur128 fails.
class LoudnessMeter {
public:
    // The loudness every ReplayGain 2.0 gain is taken against.
    static constexpr double ReferenceLufs = -18.0;

    LoudnessMeter();
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Starts a further track; its frames follow through add().
    void startTrack(unsigned int channels, unsigned long sampleRate);
    // Interleaved float frames of the track started last.
    void add(const float* data, std::size_t frames);

    std::size_t tracks() const;
    double trackLoudness(std::size_t track) const;
    double trackPeak(std::size_t track) const;
    double albumLoudness() const;
    double albumPeak() const;
    // The ReplayGain 2.0 gain, in dB, that brings a loudness to the reference.
    static double gain(double lufs) { return ReferenceLufs - lufs; }

private:
    // libebur128's state is an unnamed struct, which a header cannot declare ahead.
    struct Tracks;

    std::unique_ptr<Tracks> m_tracks;
};
