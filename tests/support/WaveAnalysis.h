#pragma once

// Reads a run of sounds back out of rendered samples: where each boundary between two sounds
// falls and what frequency each tone has, measured from the samples alone and set against the
// timeline they were rendered from. Used by the renderer's tests and by the audio measurement.
//
// - An edge of the band-limited square wave is where it crosses zero; the signal between the
//   samples, rebuilt from them, gives that position to a small fraction of a sample.
// - A tone's frequency is the slope of a straight line fitted through its edges.
// - Where one tone glides into the next the phase runs on, so the two lines meet exactly where
//   the frequency changed: that is the boundary.
// - Silence is exactly zero and no sample of a tone is, so its boundaries are where the zeros
//   begin and end.

#include "console/AudioSink.h"
#include "console/SoundTick.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wave {

struct Boundary {
    std::int64_t expected = 0; // the sample computed from the tick
    double measured = 0;
    double error() const { return std::abs(measured - static_cast<double>(expected)); }
    // In whole samples: how far the sample on which the boundary falls lies from the right one.
    std::int64_t sampleError() const { return std::abs(std::llround(measured) - expected); }
};

struct ToneFrequency {
    std::int32_t period = 0;
    double measured = 0;
    double expected() const { return static_cast<double>(console::baseClockHz) / period; }
    double relativeError() const { return std::abs(measured - expected()) / expected(); }
};

struct Analysis {
    std::vector<Boundary> boundaries;
    std::vector<ToneFrequency> tones;
    std::vector<std::string> problems; // what could not be measured, or was not where it belongs

    std::int64_t largestSampleError() const
    {
        std::int64_t largest = 0;
        for (const Boundary& boundary : boundaries)
            largest = std::max(largest, boundary.sampleError());
        return largest;
    }
    double largestBoundaryError() const
    {
        double largest = 0;
        for (const Boundary& boundary : boundaries)
            largest = std::max(largest, boundary.error());
        return largest;
    }
    double largestFrequencyError() const
    {
        double largest = 0;
        for (const ToneFrequency& tone : tones)
            largest = std::max(largest, tone.relativeError());
        return largest;
    }
};

namespace detail {

// The band-limited signal between the samples, rebuilt from the samples around `t` with a
// windowed sinc.
inline double between(std::span<const std::int16_t> samples, double t)
{
    constexpr int reach = 16;
    constexpr double pi = 3.14159265358979323846;
    const auto base = static_cast<std::int64_t>(std::floor(t));
    const double sinePart = std::sin(pi * (t - static_cast<double>(base)));
    double value = 0;
    for (std::int64_t m = base - reach + 1; m <= base + reach; ++m) {
        if (m < 0 || m >= static_cast<std::int64_t>(samples.size()))
            continue;
        const double x = t - static_cast<double>(m);
        if (x == 0)
            return samples[static_cast<std::size_t>(m)];
        const double sine = (m - base) % 2 == 0 ? sinePart : -sinePart;
        const double window = 0.42 + 0.5 * std::cos(pi * x / reach) + 0.08 * std::cos(2 * pi * x / reach);
        value += samples[static_cast<std::size_t>(m)] * sine / (pi * x) * window;
    }
    return value;
}

// Sub-sample positions of the wave's edges, in order: where the rebuilt signal crosses zero
// between the two samples around a change of sign.
inline std::vector<double> edgesOf(std::span<const std::int16_t> samples)
{
    std::vector<double> edges;
    for (std::size_t n = 0; n + 1 < samples.size(); ++n) {
        const double before = samples[n];
        const double after = samples[n + 1];
        if (!((before < 0 && after >= 0) || (before > 0 && after <= 0)))
            continue;
        double low = static_cast<double>(n), high = low + 1, atLow = before, atHigh = after;
        double crossing = low + atLow / (atLow - atHigh);
        for (int step = 0; step < 24 && high - low > 1e-6; ++step) {
            const double value = between(samples, crossing);
            if ((value < 0) == (atLow < 0)) {
                low = crossing;
                atLow = value;
            } else {
                high = crossing;
                atHigh = value;
            }
            crossing = (low + high) / 2;
        }
        edges.push_back(crossing);
    }
    return edges;
}

struct Span {
    std::int64_t first = 0;
    std::int64_t end = 0;
};

// Stretches of at least three zero samples: nothing in a tone is zero that long.
inline std::vector<Span> silencesOf(std::span<const std::int16_t> samples)
{
    std::vector<Span> silences;
    std::size_t n = 0;
    while (n < samples.size()) {
        if (samples[n] != 0) {
            ++n;
            continue;
        }
        const std::size_t first = n;
        while (n < samples.size() && samples[n] == 0)
            ++n;
        if (n - first >= 3)
            silences.push_back({ static_cast<std::int64_t>(first), static_cast<std::int64_t>(n) });
    }
    return silences;
}

// edge position = intercept + slope × edge number, fitted by least squares.
struct Line {
    double intercept = 0;
    double slope = 0;
};

inline std::optional<Line> fitEdges(const std::vector<double>& edges, double first, double end)
{
    double n = 0, sk = 0, sp = 0, skk = 0, skp = 0;
    for (std::size_t k = 0; k < edges.size(); ++k) {
        if (edges[k] <= first || edges[k] >= end)
            continue;
        const auto index = static_cast<double>(k);
        n += 1;
        sk += index;
        sp += edges[k];
        skk += index * index;
        skp += index * edges[k];
    }
    if (n < 3)
        return std::nullopt;
    const double slope = (n * skp - sk * sp) / (n * skk - sk * sk);
    return Line { (sp - slope * sk) / n, slope };
}

inline const Span* silenceCovering(const std::vector<Span>& silences, std::int64_t first, std::int64_t end)
{
    for (const Span& silence : silences)
        if (silence.first < end && silence.end > first)
            return &silence;
    return nullptr;
}

} // namespace detail

// `samples` holds the run from its tick 0 on; anything after its end should be silence.
inline Analysis analyse(std::span<const std::int16_t> samples, std::span<const console::Sound> run,
    std::int64_t sampleRate)
{
    using namespace detail;
    Analysis analysis;
    const std::vector<double> edges = edgesOf(samples);
    const std::vector<Span> silences = silencesOf(samples);
    const auto sampleOf = [&](std::int64_t tick) { return console::sampleOfTick(tick, sampleRate); };
    const auto total = static_cast<std::int64_t>(samples.size());

    // Where the zeros around a silent stretch (or before and after the run) begin and end.
    const auto silenceAt = [&](std::int64_t first, std::int64_t end) -> const Span* {
        if (first >= total)
            return nullptr;
        return silenceCovering(silences, first, std::min(end, total));
    };

    std::vector<std::optional<Line>> lines;
    for (const console::Sound& sound : run) {
        const std::int64_t first = sampleOf(sound.startTick);
        const std::int64_t end = sampleOf(sound.startTick + sound.ticks);
        if (sound.period == 0) {
            lines.emplace_back();
            continue;
        }
        lines.push_back(fitEdges(edges, static_cast<double>(first) + 1.5, static_cast<double>(end) - 1.5));
        if (!lines.back()) {
            analysis.problems.push_back("too few edges in the tone at sample " + std::to_string(first));
            continue;
        }
        analysis.tones.push_back({ sound.period, static_cast<double>(sampleRate) / (2 * lines.back()->slope) });
    }

    for (std::size_t i = 0; i <= run.size(); ++i) {
        const bool silentBefore = i == 0 || run[i - 1].period == 0;
        const bool silentAfter = i == run.size() || run[i].period == 0;
        const std::int64_t expected = i < run.size() ? sampleOf(run[i].startTick) : sampleOf(run[i - 1].startTick + run[i - 1].ticks);
        if (silentBefore && silentAfter)
            continue;
        if (i == 0) {
            const auto found = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
            analysis.boundaries.push_back({ expected, static_cast<double>(found - samples.begin()) });
        } else if (silentAfter) {
            const std::int64_t end = i < run.size() ? sampleOf(run[i].startTick + run[i].ticks) : total;
            const Span* silence = silenceAt(expected - 2, end);
            analysis.boundaries.push_back({ expected, silence ? static_cast<double>(silence->first) : static_cast<double>(total) });
        } else if (silentBefore) {
            const Span* silence = silenceAt(sampleOf(run[i - 1].startTick), expected + 2);
            if (!silence) {
                analysis.problems.push_back("no silence before sample " + std::to_string(expected));
                continue;
            }
            analysis.boundaries.push_back({ expected, static_cast<double>(silence->end) });
        } else if (run[i - 1].period == run[i].period) {
            analysis.problems.push_back("two tones of the same pitch meet at sample " + std::to_string(expected));
        } else if (lines[i - 1] && lines[i]) {
            const Line& a = *lines[i - 1];
            const Line& b = *lines[i];
            const double meeting = (b.intercept - a.intercept) / (a.slope - b.slope);
            analysis.boundaries.push_back({ expected, a.intercept + a.slope * meeting });
        }
    }
    return analysis;
}

// The longest the wave stays at one level other than silence.
inline std::size_t longestLevel(std::span<const std::int16_t> samples)
{
    std::size_t longest = 0;
    for (std::size_t n = 0, length = 0; n < samples.size(); ++n) {
        length = n > 0 && samples[n] == samples[n - 1] ? length + 1 : 1;
        if (samples[n] != 0)
            longest = std::max(longest, length);
    }
    return longest;
}

// Holds in what was heard of a rendered run: the wave stuck at one level other than silence for
// longer than the rendered run ever stays at one, as a server that ran dry and repeats its last
// sample plays it. A level a sample or two longer is a boundary a sample off, which the
// analysis above measures.
inline std::size_t holdsIn(std::span<const std::int16_t> heard, std::span<const std::int16_t> rendered)
{
    constexpr std::size_t boundarySlack = 2;
    const std::size_t longest = longestLevel(rendered) + boundarySlack;
    std::size_t holds = 0;
    for (std::size_t n = 0, length = 0; n < heard.size(); ++n) {
        length = n > 0 && heard[n] == heard[n - 1] ? length + 1 : 1;
        if (heard[n] != 0 && length == longest + 1)
            ++holds;
    }
    return holds;
}

} // namespace wave
