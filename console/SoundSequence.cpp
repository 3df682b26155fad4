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

// A wait that ends late, as on a machine with every core busy, still follows on exactly; one
// held up for longer than any scheduler would (by the pause key, say) finds the sequence long
// silent, and its sound starts a new run rather than one the audio output would have to cut
// short to catch up.
// How late the last wait ended counts as not yet past, also for the next tone: a wait that ended
// later than the whole tone appended after it (a browser's timer behind by 40 ms in a sweep of
// 30 ms tones) must not make the tone after it start a run of its own.
void SoundSequence::waitForRoom()
{
    constexpr Nanoseconds lateStillFollows = 500'000'000;
    m_follows = m_endTick > 0 && m_runtime.now() - m_lateness < endTime();
    m_lateness = 0;
    if (!m_follows)
        return;
    const Nanoseconds deadline = m_origin + timeOfTick(m_endTick - 1);
    m_runtime.sleepUntil(deadline);
    const Nanoseconds now = m_runtime.now();
    m_follows = now < endTime() + lateStillFollows;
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
