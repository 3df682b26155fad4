#include "console/SoundSequence.h"

namespace console {

SoundSequence::SoundSequence(AudioSink& audio)
    : m_audio(audio)
{
}

// A wait that ends a little late, as on a machine with every core busy, still follows on
// exactly, and so does one that ends later while the audio output, which plays behind the
// sequence's clock, has not yet finished the sound before. A wait held up for longer (by the
// pause key, or a thread that was not scheduled) finds that sound over everywhere, and its sound
// starts a new run at once, in full, rather than at a tick the output has already played past.
bool SoundSequence::stillHeard(Nanoseconds now, Nanoseconds late) const
{
    return m_endTick > 0 && (now < endTime() + late || m_audio.stillPlaying());
}

std::optional<Nanoseconds> SoundSequence::roomFrom(Nanoseconds now)
{
    m_follows = stillHeard(now, 0);
    if (!m_follows)
        return std::nullopt;
    return roomDeadline();
}

std::optional<Nanoseconds> SoundSequence::roomDeadline() const
{
    if (m_endTick == 0)
        return std::nullopt;
    return m_origin + timeOfTick(m_endTick - 1);
}

void SoundSequence::waitEnded(Nanoseconds now)
{
    constexpr Nanoseconds wakeUpSlack = 20'000'000;
    m_follows = stillHeard(now, wakeUpSlack);
}

// A run restarts the tick count from the moment the sequence leaves silence, so that the ticks
// of a run are always counted from the time its first sound began.
void SoundSequence::append(std::int32_t ticks, std::int32_t period, Nanoseconds now)
{
    if (!m_follows) {
        m_origin = now;
        m_endTick = 0;
        m_audio.beginRun(m_origin);
    }
    m_audio.append({ m_endTick, ticks, period });
    m_endTick += ticks;
    m_follows = true;
}

void SoundSequence::continueAfterStop(Nanoseconds stoppedFor)
{
    if (m_endTick > 0)
        m_origin += stoppedFor;
}

void SoundSequence::stop()
{
    m_endTick = 0;
    m_follows = false;
    m_audio.stop();
}

} // namespace console
