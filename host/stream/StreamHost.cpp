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
// at once too, there being no keyboard.
void StreamHost::waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events)
{
    if (deadline)
        m_now = std::max(m_now, *deadline);
    endIfOutputFailed(events);
}

std::optional<std::uint8_t> StreamHost::readInputByte(console::HostEvents& events)
{
    if (endIfOutputFailed(events))
        return std::nullopt;
    const InputStream::Result result = m_input.read(-1);
    if (result.status != InputStream::Status::Byte)
        return std::nullopt;
    return result.byte;
}

// The game's output is what a script or a file wants from it: without it, it ends as having
// failed.
bool StreamHost::endIfOutputFailed(console::HostEvents& events)
{
    if (m_transcript.outputFailed())
        events.endRequest(1);
    return m_transcript.outputFailed();
}

std::unique_ptr<console::Host> makeStreamHost()
{
    return std::make_unique<StreamHost>(standardInputIsStream() ? STDIN_FILENO : -1, STDOUT_FILENO);
}

} // namespace host
