#include "console/RecordingHost.h"

namespace console {

RecordingHost::RecordingHost(Host& host, ReplayOutput& output)
    : HostInBetween(host)
    , m_output(output)
    , m_origin(host.now())
{
    m_output.write(replayHeader({ m_host.timeOfDay(), m_host.abilities() }));
}

TimeOfDay RecordingHost::timeOfDay()
{
    const TimeOfDay time = m_host.timeOfDay();
    m_output.write(replayLine(ReplayRecord::ofClock(sinceStart(), time)));
    return time;
}

void RecordingHost::pollEvents(HostEvents& events)
{
    const std::size_t first = events.size();
    m_host.pollEvents(events);
    recordFrom(events, first);
}

void RecordingHost::waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput)
{
    const std::size_t first = events.size();
    m_host.waitForEvents(deadline, events, forInput);
    recordFrom(events, first);
}

// The end of the input is read again by every later read; once is what the replay needs.
InputRead RecordingHost::readInput()
{
    const InputRead read = m_host.readInput();
    if (read.status == InputRead::Status::Byte || (read.status == InputRead::Status::End && !m_inputEnded))
        m_output.write(replayLine(ReplayRecord::ofInput(sinceStart(), read)));
    m_inputEnded = m_inputEnded || read.status == InputRead::Status::End;
    return read;
}

void RecordingHost::recordFrom(const HostEvents& events, std::size_t first)
{
    for (std::size_t i = first; i < events.size(); ++i) {
        if (events[i].kind == InputEvent::Kind::Continued)
            m_origin += events[i].stoppedFor;
        else
            m_output.write(replayLine(ReplayRecord::ofEvent(sinceStart(), events[i])));
    }
}

} // namespace console
