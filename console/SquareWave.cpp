#include "console/SquareWave.h"

#include <algorithm>
#include <cmath>

namespace console {

namespace {

// The correction that turns the naive step at phase 0 into a band-limited one, for the samples
// within one sample of the edge.
double polyBlep(double phase, double increment)
{
    if (phase < increment) {
        const double x = phase / increment;
        return x + x - x * x - 1;
    }
    if (phase > 1 - increment) {
        const double x = (phase - 1) / increment;
        return x * x + x + x + 1;
    }
    return 0;
}

double wrapped(double phase)
{
    return phase >= 1 ? phase - 1 : phase;
}

} // namespace

SquareWave::SquareWave(std::int64_t sampleRate, std::int16_t level)
    : m_sampleRate(sampleRate)
    , m_level(level)
{
}

void SquareWave::beginRun()
{
    m_period = 0;
}

// After silence a tone starts in the middle of its high half, so that its first sample is at full
// level: one clean step, as when the voice is switched on. A tone after a tone takes over the
// running phase, with its own frequency from its first sample on.
void SquareWave::startTone(std::int32_t period)
{
    if (m_period == 0)
        m_phase = 0.25;
    m_period = period;
    m_increment = static_cast<double>(baseClockHz) / (static_cast<double>(period) * static_cast<double>(m_sampleRate));
}

void SquareWave::render(const Sound& sound, std::span<std::int16_t> out)
{
    if (sound.period == 0) {
        m_period = 0;
        std::fill(out.begin(), out.end(), std::int16_t { 0 });
        return;
    }
    if (sound.period != m_period)
        startTone(sound.period);
    for (std::int16_t& sample : out) {
        double value = m_phase < 0.5 ? 1.0 : -1.0;
        value += polyBlep(m_phase, m_increment);
        value -= polyBlep(wrapped(m_phase + 0.5), m_increment);
        sample = static_cast<std::int16_t>(std::lround(value * m_level));
        m_phase = wrapped(m_phase + m_increment);
    }
}

std::vector<std::int16_t> renderRun(std::span<const Sound> run, std::int64_t sampleRate, std::int16_t level)
{
    const std::int64_t end = run.empty() ? 0 : sampleOfTick(run.back().startTick + run.back().ticks, sampleRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(end));
    SquareWave wave(sampleRate, level);
    wave.beginRun();
    for (const Sound& sound : run) {
        const auto first = static_cast<std::size_t>(sampleOfTick(sound.startTick, sampleRate));
        const auto last = static_cast<std::size_t>(sampleOfTick(sound.startTick + sound.ticks, sampleRate));
        wave.render(sound, std::span(samples).subspan(first, last - first));
    }
    return samples;
}

} // namespace console
