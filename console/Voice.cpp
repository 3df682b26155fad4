#include "console/Voice.h"

#include "console/Runtime.h"
#include "console/Variables.h"

#include <cmath>

namespace console {

namespace {

// Rounds to the nearest whole number, an exact half to the even neighbour, whatever rounding
// mode the floating-point unit happens to be in.
double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction != 0.5)
        return fraction < 0.5 ? below : below + 1;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// 0 is silence; the lowest pitch the voice can make is 37 Hz.
bool acceptsFrequency(std::int16_t frequency)
{
    return frequency == 0 || frequency >= 37;
}

// Not a number counts as out of range.
bool acceptsDuration(float duration)
{
    return duration >= 0 && roundHalfEven(duration) < 65'536;
}

// The duration in units of 1/22 of the given value; the product is exact in double precision.
std::int64_t unitsOf(float duration)
{
    const double units = roundHalfEven(22.0 * static_cast<double>(duration));
    return units < static_cast<double>(maxUnits) ? static_cast<std::int64_t>(units) : maxUnits;
}

} // namespace

Voice::Voice(Runtime& runtime, const Variables& variables)
    : m_runtime(runtime)
    , m_variables(variables)
    , m_sequence(runtime.sound())
{
}

void Voice::tone(std::int16_t frequency, float duration)
{
    if (!acceptsFrequency(frequency) || !acceptsDuration(duration))
        m_runtime.fail(ErrorKind::IllegalFunctionCall);
    if (duration == 0) {
        stop();
        return;
    }
    const std::int64_t units = unitsOf(duration);
    if (units == 0)
        return;
    waitForRoom();
    append(ticksOfUnits(units), frequency == 0 ? 0 : periodOf(frequency));
}

// Every note is queued once the sound before it is nearly over, like a tone; in foreground mode
// play then waits until its own last note is nearly over too.
void Voice::play(std::string_view macro)
{
    bool queued = false;
    const MusicMacro music(m_runtime, m_variables, m_settings);
    music.run(macro, [&](const Note& note) {
        playNote(note);
        queued = true;
    });
    if (queued && m_settings.foreground)
        waitForRoom();
}

void Voice::playNote(const Note& note)
{
    waitForRoom();
    append(note.toneTicks, note.period);
    if (note.silenceTicks > 0)
        append(note.silenceTicks, 0);
}

// Until every sound queued so far has begun and the last has at most one tick left (at once
// when nothing sounds); a check point of the break key at every wake-up.
void Voice::waitForRoom()
{
    if (!m_sequence.roomFrom(m_runtime.now()))
        return;
    // Again when the wait moved the sequence's end: the process was stopped meanwhile.
    for (std::optional<Nanoseconds> until = m_sequence.roomDeadline(); until && m_runtime.now() < *until;
        until = m_sequence.roomDeadline())
        m_runtime.sleepUntil(*until);
    m_sequence.waitEnded(m_runtime.now());
}

void Voice::append(std::int32_t ticks, std::int32_t period)
{
    m_sequence.append(ticks, period, m_runtime.now());
}

void Voice::stop()
{
    m_sequence.stop();
}

} // namespace console
