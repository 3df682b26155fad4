#include "console/SquareWave.h"

#include <algorithm>
#include <cmath>

namespace console {

namespace {

constexpr double pi = 3.14159265358979323846;

// The longest period the timer can be given: the wave's table of partials is sized for it.
constexpr double longestPeriod = 65'536;

// sin(2π × phase) for a phase in cycles from 0 up to 1: folded into the first quarter and summed
// as its series to the 15th power, which is exact to about 1e-11 there.
double sineOfCycles(double phase)
{
    double sign = 1;
    if (phase >= 0.5) {
        phase -= 0.5;
        sign = -1;
    }
    if (phase > 0.25)
        phase = 0.5 - phase;
    const double x = 2 * pi * phase;
    const double x2 = x * x;
    double series = 1;
    for (int k = 7; k >= 1; --k)
        series = 1 - x2 / ((2.0 * k) * (2.0 * k + 1)) * series;
    return sign * x * series;
}

// Rises from near 0 to near 1 over `length` samples, smoothly at both ends.
double swell(std::int64_t index, std::int64_t length)
{
    const double s = sineOfCycles((static_cast<double>(index) + 0.5) / (4.0 * static_cast<double>(length)));
    return s * s;
}

double frequencyOf(std::int32_t period)
{
    return static_cast<double>(baseClockHz) / static_cast<double>(period);
}

} // namespace

SquareWave::SquareWave(std::int64_t sampleRate, std::int16_t level)
    : m_sampleRate(sampleRate)
    , m_level(level)
    , m_fade(std::max<std::int64_t>(1, sampleRate / 3000))
    , m_gains(static_cast<std::size_t>(static_cast<double>(sampleRate) / 2 / (static_cast<double>(baseClockHz) / longestPeriod)) / 2 + 1)
{
}

bool SquareWave::audible(std::int32_t period) const
{
    return period > 0 && 2 * frequencyOf(period) < static_cast<double>(m_sampleRate);
}

void SquareWave::beginRun()
{
    m_sound = {};
    m_period = 0;
}

// The partials of a square wave of amplitude 1 are 4 / (πk) for the odd k; here the
// fundamental's is the level, so that the wave with its overshoot stays within it. The top fifth
// of the band below half the sample rate fades the partials out, so that a partial crossing that
// frequency as a sweep goes by comes and goes softly.
void SquareWave::startTone(std::int32_t period)
{
    if (m_period == 0)
        m_phase = 0.25; // in the middle of the high half, where the wave is at its calmest
    m_period = period;
    const double frequency = frequencyOf(period);
    m_increment = frequency / static_cast<double>(m_sampleRate);
    const double half = static_cast<double>(m_sampleRate) / 2;
    const double fadeFrom = 0.8 * half;
    m_partials = 0;
    for (std::size_t k = 1; m_partials < m_gains.size() && static_cast<double>(k) * frequency < half; k += 2) {
        const double partial = static_cast<double>(k) * frequency;
        double weight = 1;
        if (partial > fadeFrom) {
            const double c = sineOfCycles(0.25 + (partial - fadeFrom) / (half - fadeFrom) / 4); // cos, from 1 to 0
            weight = c * c;
        }
        m_gains[m_partials++] = m_level * weight / static_cast<double>(k);
    }
}

void SquareWave::begin(const Sound& sound)
{
    m_sound = sound;
    m_length = sampleOfTick(sound.startTick + sound.ticks, m_sampleRate) - sampleOfTick(sound.startTick, m_sampleRate);
    m_done = 0;
    m_diesAway = false;
    m_endDecided = false;
    if (!audible(sound.period)) {
        m_period = 0;
        return;
    }
    m_swells = m_period == 0;
    if (sound.period != m_period)
        startTone(sound.period);
}

double SquareWave::envelope(bool toneFollows)
{
    double level = 1;
    if (m_swells && m_done < m_fade)
        level = swell(m_done, m_fade);
    const std::int64_t after = m_length - 1 - m_done;
    if (after < m_fade) {
        if (!m_endDecided) {
            m_diesAway = !toneFollows;
            m_endDecided = true;
        }
        if (m_diesAway)
            level *= swell(after, m_fade);
    }
    return level;
}

// The sum of the odd partials sin(kx) by the recurrence sin((k+2)x) = 2cos(2x)sin(kx) - sin((k-2)x):
// one sine a sample, however many partials.
double SquareWave::nextValue()
{
    const double s1 = sineOfCycles(m_phase);
    const double twiceCos2 = 2 * (1 - 2 * s1 * s1);
    double previous = -s1;
    double current = s1;
    double value = 0;
    for (std::size_t k = 0; k < m_partials; ++k) {
        value += m_gains[k] * current;
        const double next = twiceCos2 * current - previous;
        previous = current;
        current = next;
    }
    m_phase += m_increment;
    if (m_phase >= 1)
        m_phase -= 1;
    return value;
}

void SquareWave::render(const Sound& sound, std::span<std::int16_t> out, bool toneFollows)
{
    if (!(sound == m_sound))
        begin(sound);
    if (m_period == 0) {
        std::fill(out.begin(), out.end(), std::int16_t { 0 });
        m_done += static_cast<std::int64_t>(out.size());
        return;
    }
    for (std::int16_t& sample : out) {
        const double value = nextValue() * envelope(toneFollows);
        const long rounded = std::lround(value);
        sample = static_cast<std::int16_t>(rounded != 0 ? rounded : value < 0 ? -1 : 1);
        ++m_done;
    }
    if (m_done >= m_length && m_diesAway)
        m_period = 0;
}

std::vector<std::int16_t> renderRun(std::span<const Sound> run, std::int64_t sampleRate, std::int16_t level)
{
    const std::int64_t end = run.empty() ? 0 : sampleOfTick(run.back().startTick + run.back().ticks, sampleRate);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(end));
    SquareWave wave(sampleRate, level);
    wave.beginRun();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Sound& sound = run[i];
        const auto first = static_cast<std::size_t>(sampleOfTick(sound.startTick, sampleRate));
        const auto last = static_cast<std::size_t>(sampleOfTick(sound.startTick + sound.ticks, sampleRate));
        const bool toneFollows = i + 1 < run.size() && wave.audible(run[i + 1].period);
        wave.render(sound, std::span(samples).subspan(first, last - first), toneFollows);
    }
    return samples;
}

} // namespace console
