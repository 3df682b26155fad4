#include "host/stream/StreamHost.h"

#include "host/Hosts.h"
#include "host/shared/SystemClock.h"

#include <algorithm>
#include <unistd.h>

namespace host {

StreamHost::StreamHost(int input, int output, std::optional<console::TimeOfDay> startTime)
    : m_transcript(output)
    , m_input(input)
    , m_startTime(startTime)
{
}

console::TimeOfDay StreamHost::timeOfDay()
{
    if (!m_startTime)
        return localTimeOfDay();
    constexpr std::int64_t hundredthsPerDay = 24LL * 60 * 60 * 100;
    const console::TimeOfDay& start = *m_startTime;
    std::int64_t hundredths = ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths;
    hundredths = (hundredths + m_now / 10'000'000) % hundredthsPerDay;
    return {
        static_cast<int>(hundredths / 360'000),
        static_cast<int>(hundredths / 6'000 % 60),
        static_cast<int>(hundredths / 100 % 60),
        static_cast<int>(hundredths % 100),
    };
}

// Time passes only here: a wait with a deadline ends at it at once. A wait for a key returns
// at once too, there being no keyboard. A wait for input lasts until the stream gives a byte
// or ends, nothing else being able to happen meanwhile; what it read is taken next.
void StreamHost::waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput)
{
    if (deadline)
        m_now = std::max(m_now, *deadline);
    if (forInput && !m_waited)
        m_waited = m_input.read(-1);
    endIfOutputFailed(events);
}

console::InputRead StreamHost::readInput()
{
    const InputStream::Result result = m_waited ? *m_waited : m_input.read(0);
    m_waited.reset();
    return inputReadOf(result);
}

// The game's output is what a script or a file wants from it: without it, it ends as having
// failed.
void StreamHost::endIfOutputFailed(console::HostEvents& events)
{
    if (m_transcript.outputFailed())
        events.push_back(console::InputEvent::endRequest(1));
}

std::unique_ptr<console::Host> makeStreamHost()
{
    return std::make_unique<StreamHost>(standardInputIsStream() ? STDIN_FILENO : -1, STDOUT_FILENO);
}

} // namespace host
