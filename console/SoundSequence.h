#pragma once

#include "console/AudioSink.h"
#include "console/SoundTick.h"

#include <cstdint>
#include <optional>

namespace console {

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
// sound ends. The sounds themselves go to the audio output as they are appended. It reads no
// clock and does not wait: the time is handed in, and the voice does the waiting.
class SoundSequence {
public:
    explicit SoundSequence(AudioSink& audio);

    // Before a sound is appended: the time until which to wait, at `now`, for every sound
    // appended so far to have begun and the last to have at most one tick left; nothing when
    // nothing sounds and there is no need to wait. After such a wait, waitEnded is told when.
    std::optional<Nanoseconds> roomFrom(Nanoseconds now);
    // The same time as it stands now, which a stop of the process moves; nothing when nothing
    // is queued.
    std::optional<Nanoseconds> roomDeadline() const;
    void waitEnded(Nanoseconds now);
    // Appends a sound of `ticks` ticks (a square wave of `period` cycles, silence for 0) right
    // after the last one if that one was still heard when roomFrom was asked and when its wait
    // ended, else as the start of a new run beginning `now`. So the sounds follow each other
    // exactly when the host wakes the wait up late, and a sound after a pause is heard in full.
    void append(std::int32_t ticks, std::int32_t period, Nanoseconds now);
    // Silence at once, dropping whatever was still to come.
    void stop();
    // The process stood still for this long, and its audio output with it: the sound goes on
    // where it halted, its end that much later on the host's clock.
    void continueAfterStop(Nanoseconds stoppedFor);

private:
    // The host time at which the last sound appended ends.
    Nanoseconds endTime() const { return m_origin + timeOfTick(m_endTick); }
    // Whether a sound appended at `now` follows the last one without a gap: the sequence's
    // clock says it ends less than `late` before, or the output is still playing it.
    bool stillHeard(Nanoseconds now, Nanoseconds late) const;

    AudioSink& m_audio;
    Nanoseconds m_origin = 0;
    std::int64_t m_endTick = 0;
    bool m_follows = false;
};

} // namespace console
