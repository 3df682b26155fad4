#include "console/SoundSequence.h"

#include "console/Runtime.h"

namespace console {

SoundSequence::SoundSequence(Runtime& runtime)
    : m_runtime(runtime)
{
}

bool SoundSequence::sounding()
{
    return m_endTick > 0 && m_runtime.now() < endTime();
}

// A wait that ends a little late, as on a machine with every core busy, still follows on
// exactly, and so does one that ends later while the audio output, which plays behind the
// sequence's clock, has not yet finished the sound before. A wait held up for longer (by the
// pause key, or a thread that was not scheduled) finds that sound over everywhere, and its sound
// starts a new run at once, in full, rather than at a tick the output has already played past.
bool SoundSequence::stillHeard(Nanoseconds late)
{
    return m_endTick > 0 && (m_runtime.now() < endTime() + late || m_runtime.host().audio().stillPlaying());
}

void SoundSequence::waitForRoom()
{
    constexpr Nanoseconds wakeUpSlack = 20'000'000;
    m_follows = stillHeard(0);
    if (!m_follows)
        return;
    // Again when the wait moved the sequence's end (the process was stopped meanwhile).
    for (Nanoseconds until = 0; m_endTick > 0 && m_runtime.now() < (until = m_origin + timeOfTick(m_endTick - 1));)
        m_runtime.sleepUntil(until);
    m_follows = stillHeard(wakeUpSlack);
}

// A run restarts the tick count from the moment the sequence leaves silence, so that the ticks
// of a run are always counted from the time its first sound began.
void SoundSequence::append(std::int32_t ticks, std::int32_t period)
{
    AudioSink& audio = m_runtime.host().audio();
    if (!m_follows) {
        m_origin = m_runtime.now();
        m_endTick = 0;
        audio.beginRun(m_origin);
    }
    audio.append({ m_endTick, ticks, period });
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
    m_runtime.host().audio().stop();
}

} // namespace console
