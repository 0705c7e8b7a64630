/*
 * Keeps one libebur128 state per track, in the order the tracks were started, each in integrated,
 * sample-peak and histogram mode. add() always feeds the last state, so startTrack() must come
 * before a track's frames. Each track's figures are read from its own state. The album's loudness
 * is read from all states together, and the album's peak is the highest track peak. Every
 * libebur128 failure becomes a DecodeError.
 */
#include "loudness_meter.h"

#include "decode_error.h"

#include <ebur128.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void check(int result, const char* what) {
    if (result != EBUR128_SUCCESS)
        throw DecodeError(std::string("cannot measure the loudness: ") + what);
}

struct StateCloser {
    // ebur128_destroy takes a pointer to the pointer, so the deleter passes its own copy.
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};
using State = std::unique_ptr<ebur128_state, StateCloser>;

} // namespace

struct LoudnessMeter::Tracks {
    std::vector<State> states;
};

LoudnessMeter::LoudnessMeter() : m_tracks(std::make_unique<Tracks>()) {}

LoudnessMeter::~LoudnessMeter() = default;

// The histogram keeps a track's gated blocks in a fixed thousand bins, however long the
// track, and is what lets the album's loudness be taken over all tracks at the end.
void LoudnessMeter::startTrack(unsigned int channels, unsigned long sampleRate) {
    State state(ebur128_init(channels, sampleRate,
                             EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_HISTOGRAM));
    if (!state)
        throw DecodeError("cannot measure the loudness of " + std::to_string(channels) +
                          " channels at " + std::to_string(sampleRate) + " Hz");
    m_tracks->states.push_back(std::move(state));
}

void LoudnessMeter::add(const float* data, std::size_t frames) {
    // frames counts frames, not samples: data holds frames × channels floats.
    check(ebur128_add_frames_float(m_tracks->states.back().get(), data, frames), "out of memory");
}

std::size_t LoudnessMeter::tracks() const {
    return m_tracks->states.size();
}

double LoudnessMeter::trackLoudness(std::size_t track) const {
    double lufs = 0;
    // at() raises std::out_of_range for a track that was never started.
    check(ebur128_loudness_global(m_tracks->states.at(track).get(), &lufs),
          "no integrated loudness");
    return lufs;
}

double LoudnessMeter::trackPeak(std::size_t track) const {
    ebur128_state* state = m_tracks->states.at(track).get();
    double peak = 0;
    // For a stereo track whose channels peak at 0.8 and 1.05, the track's peak is 1.05.
    for (unsigned int channel = 0; channel < state->channels; ++channel) {
        double channelPeak = 0;
        check(ebur128_sample_peak(state, channel, &channelPeak), "no sample peak");
        peak = std::max(peak, channelPeak);
    }
    return peak;
}

double LoudnessMeter::albumLoudness() const {
    std::vector<ebur128_state*> states;
    for (const State& state : m_tracks->states)
        states.push_back(state.get());
    double lufs = 0;
    // Works on the histograms of all states together, so each track weighs by its gated blocks
    // instead of the tracks' figures being averaged.
    check(ebur128_loudness_global_multiple(states.data(), states.size(), &lufs),
          "no integrated loudness");
    return lufs;
}

double LoudnessMeter::albumPeak() const {
    double peak = 0;
    for (std::size_t track = 0; track < tracks(); ++track)
        peak = std::max(peak, trackPeak(track));
    return peak;
}
