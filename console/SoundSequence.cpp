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
// exactly: the audio output plays a lead behind the sequence, so the sound before is still
// being heard there. A wait held up for longer (by the pause key, or a thread that was not
// scheduled) finds that sound over, and its sound starts a new run at once, in full, rather
// than at a tick the output has already played past. How late the last wait ended counts as
// in time for the tone after it too: an output with a long lead (a browser's) allows waits
// later than a whole tone of a sweep.
void SoundSequence::waitForRoom()
{
    m_follows = m_endTick > 0 && m_runtime.now() - m_lateness < endTime();
    m_lateness = 0;
    if (!m_follows)
        return;
    const Nanoseconds deadline = m_origin + timeOfTick(m_endTick - 1);
    m_runtime.sleepUntil(deadline);
    const Nanoseconds now = m_runtime.now();
    m_follows = now < endTime() + m_runtime.host().audio().lateStillHeard();
    if (m_follows && now > deadline)
        m_lateness = now - deadline;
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

void SoundSequence::stop()
{
    m_endTick = 0;
    m_follows = false;
    m_lateness = 0;
    m_runtime.host().audio().stop();
}

} // namespace console
