#pragma once

#include <cstdint>

namespace console {

// Time as the host measures it: nanoseconds of a monotonic clock.
using Nanoseconds = std::int64_t;

// All sound timing is counted in sound ticks of 2048 cycles of the 1,193,182 Hz base clock.
inline constexpr std::int64_t baseClockHz = 1'193'182;
inline constexpr std::int64_t cyclesPerTick = 2048;

// The moment at which tick `tick` of a run of sounds begins, counted from the run's start.
constexpr Nanoseconds timeOfTick(std::int64_t tick)
{
    return tick * cyclesPerTick * 1'000'000'000 / baseClockHz;
}

// The first sample of tick `tick` at the given sample rate: exact integer arithmetic, so that
// nothing drifts over a long run.
constexpr std::int64_t sampleOfTick(std::int64_t tick, std::int64_t sampleRate)
{
    return tick * cyclesPerTick * sampleRate / baseClockHz;
}

} // namespace console
