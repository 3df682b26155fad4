#pragma once

#include "console/AudioSink.h"
#include "console/SoundTick.h"

#include <cstdint>

namespace console {

class Runtime;

// The pitch of a tone of `frequency` hertz: its period in base-clock cycles. The divisor is two
// less than the clock rate; that is what gives the tones their exact pitch (440 Hz: 2711 cycles,
// heard as 440.13 Hz).
constexpr std::int32_t periodOf(std::int32_t frequency)
{
    return static_cast<std::int32_t>(1'193'180 / frequency);
}

// The longest sound the sequence holds, in duration units and in ticks.
inline constexpr std::int64_t maxUnits = 65'535;
inline constexpr std::int32_t maxTicks = 65'535;

// u duration units last u plus u halved, rounded down, sound ticks.
constexpr std::int32_t ticksOfUnits(std::int64_t units)
{
    const std::int64_t ticks = units * 3 / 2;
    return static_cast<std::int32_t>(ticks < maxTicks ? ticks : maxTicks);
}

// The one ordered, gapless timeline of sounds that tone and play share. It keeps only what the
// waits need: where the current run began on the host clock and the tick at which its last
// sound ends. The sounds themselves go to the host's audio output as they are appended.
class SoundSequence {
public:
    explicit SoundSequence(Runtime& runtime);

    // Waits until every sound appended so far has begun and the last has at most one tick left
    // (at once when nothing sounds). A check point of the break key.
    void waitForRoom();
    // Appends a sound of `ticks` ticks (a square wave of `period` cycles, silence for 0) right
    // after the last one if that one was still heard when waitForRoom was called and when its
    // wait ended, else as the start of a new run beginning now. So the sounds follow each other
    // exactly when the host wakes the wait up late, and a sound after a pause is heard in full.
    void append(std::int32_t ticks, std::int32_t period);
    // Silence at once, dropping whatever was still to come.
    void stop();
    // The process stood still for this long, and its audio output with it: the sound goes on
    // where it halted, its end that much later on the host's clock.
    void continueAfterStop(Nanoseconds stoppedFor);

    // Whether anything is still sounding now.
    bool sounding();
    // The host time at which the last sound appended ends.
    Nanoseconds endTime() const { return m_origin + timeOfTick(m_endTick); }

private:
    // Whether a sound appended now follows the last one without a gap: the sequence's clock
    // says it ends less than `late` ago, or the output is still playing it.
    bool stillHeard(Nanoseconds late);

    Runtime& m_runtime;
    Nanoseconds m_origin = 0;
    std::int64_t m_endTick = 0;
    bool m_follows = false;
};

} // namespace console
