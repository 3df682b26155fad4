#pragma once

#include "console/AudioSink.h"

#include <cstdint>
#include <span>
#include <vector>

namespace console {

// Renders the sounds of a run as samples of a band-limited square wave. Each edge of the wave is
// smoothed by a polynomial band-limited step (PolyBLEP), so that high notes do not alias; the
// phase runs on from one tone into the next, so that a sweep glides without clicks. Sound k of a
// run covers exactly the samples from sampleOfTick(start) to sampleOfTick(end): the caller hands
// the samples over in that order, in as many pieces as it likes.
class SquareWave {
public:
    // A moderate fixed loudness, a quarter of the full scale.
    static constexpr std::int16_t defaultLevel = 8192;

    explicit SquareWave(std::int64_t sampleRate, std::int16_t level = defaultLevel);

    std::int64_t sampleRate() const { return m_sampleRate; }

    // A run begins: its first tone starts its wave afresh.
    void beginRun();
    // Writes the next out.size() samples of `sound`.
    void render(const Sound& sound, std::span<std::int16_t> out);

private:
    void startTone(std::int32_t period);

    std::int64_t m_sampleRate;
    double m_level;
    std::int32_t m_period = 0;
    double m_phase = 0;     // in cycles, from 0 up to 1; the rising edge is at 0
    double m_increment = 0; // cycles per sample
};

// All samples of a run, sample 0 being the start of its tick 0.
std::vector<std::int16_t> renderRun(std::span<const Sound> run, std::int64_t sampleRate,
    std::int16_t level = SquareWave::defaultLevel);

} // namespace console
