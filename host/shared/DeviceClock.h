#pragma once

#include "console/SoundTick.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace host {

// Where an audio device stands on the host's clock, learnt from its callbacks. A device hands
// out a whole callback's samples at once, when the callback begins, and then takes the
// callback's length to play them; so each callback tells when the device would have handed out
// sample 0 had it handed them out one at a time. The earliest of the last few callbacks is
// taken: one that came late says only that the device got there no later, and a device that is
// ahead must not be taken to be behind. The callbacks' thread notes, any thread asks.
class DeviceClock {
public:
    explicit DeviceClock(std::int64_t sampleRate);

    // A callback that began at host time `start` and handed out samples from `firstSample` on.
    void noteCallback(console::Nanoseconds start, std::int64_t firstSample);
    // The device was closed or opened: its earlier callbacks say nothing about the next ones.
    void forget();

    // The sample the device stands at at host time `time`, or nothing when no callback has
    // been seen since the device opened.
    std::optional<std::int64_t> positionAt(console::Nanoseconds time) const;

    // Split at whole seconds, so that a game that runs for days does not overflow.
    console::Nanoseconds durationOf(std::int64_t samples) const;
    std::int64_t samplesIn(console::Nanoseconds duration) const;

private:
    static constexpr console::Nanoseconds unknown = INT64_MIN;

    const std::int64_t m_rate;
    std::atomic<console::Nanoseconds> m_sampleZeroAt { unknown };
    // The callbacks' thread only, and opening and closing while no callback runs.
    std::array<console::Nanoseconds, 8> m_recentZeros {};
    std::size_t m_callbacks = 0;
};

} // namespace host
