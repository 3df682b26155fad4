#pragma once

#include "console/AudioSink.h"

#include <cstdint>
#include <span>
#include <vector>

namespace console {

// Renders the sounds of a run as samples of a band-limited square wave: the sum of the square's
// odd partials that lie below half the sample rate, the highest of them faded out towards it.
// So nothing folds back into the audible range: a tone with no partial below that frequency is
// silence of the same length. The phase runs on from one tone into the next, so that a sweep
// glides without clicks; a tone that starts or ends at silence swells in or dies away over a
// third of a millisecond instead of stepping there. Sound k of a run covers exactly the samples
// from sampleOfTick(start) to sampleOfTick(end), and no sample of a tone is exactly zero, so the
// silence around it keeps its boundaries: the caller hands the samples over in that order, in
// as many pieces as it likes.
//
// Plain arithmetic only (the sine included), so every platform renders the same samples.
class SquareWave {
public:
    // A moderate fixed loudness: the fundamental's amplitude, a quarter of the full scale. No
    // sample goes beyond it.
    static constexpr std::int16_t defaultLevel = 8192;

    explicit SquareWave(std::int64_t sampleRate, std::int16_t level = defaultLevel);

    std::int64_t sampleRate() const { return m_sampleRate; }
    // Whether a tone of `period` base-clock cycles has anything below half the sample rate.
    bool audible(std::int32_t period) const;

    // A run begins: its first tone starts its wave afresh.
    void beginRun();
    // Writes the next out.size() samples of `sound`. `toneFollows` says whether an audible tone
    // begins where this sound ends, so that the wave glides into it rather than dying away; it
    // counts from the last few samples of the sound on.
    void render(const Sound& sound, std::span<std::int16_t> out, bool toneFollows);
    // As above, for a caller that does not know what follows: a tone glides on.
    void render(const Sound& sound, std::span<std::int16_t> out) { render(sound, out, true); }

private:
    void begin(const Sound& sound);
    void startTone(std::int32_t period);
    double envelope(bool toneFollows);
    double nextValue();

    std::int64_t m_sampleRate;
    double m_level;
    std::int64_t m_fade;         // samples of a swell or a dying away
    std::vector<double> m_gains; // of the odd partials 1, 3, 5, ...; sized once for the lowest tone

    Sound m_sound;               // the sound being rendered
    std::int64_t m_length = 0;   // its samples
    std::int64_t m_done = 0;     // of them already written
    bool m_swells = false;       // it starts from silence
    bool m_endDecided = false;   // its last samples have begun
    bool m_diesAway = false;     // and no tone was to follow them
    std::int32_t m_period = 0;   // of the tone sounding, 0 in silence
    std::size_t m_partials = 0;
    double m_phase = 0;          // in cycles, from 0 up to 1; the rising edge is at 0
    double m_increment = 0;      // cycles per sample
};

// All samples of a run, sample 0 being the start of its tick 0.
std::vector<std::int16_t> renderRun(std::span<const Sound> run, std::int64_t sampleRate,
    std::int16_t level = SquareWave::defaultLevel);

} // namespace console
