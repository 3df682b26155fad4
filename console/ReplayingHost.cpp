#include "console/ReplayingHost.h"

#include <algorithm>
#include <utility>

namespace console {

namespace {

constexpr std::uint8_t ctrlC = 3;

// Which of the real host's events end the replay: what ends a program anywhere.
bool endsTheReplay(const InputEvent& event)
{
    return event.kind == InputEvent::Kind::Break || event.kind == InputEvent::Kind::End
        || (event.kind == InputEvent::Kind::Key && event.key == KeyEvent::ofCharacter(ctrlC));
}

TimeOfDay later(const TimeOfDay& start, Nanoseconds by)
{
    constexpr std::int64_t hundredthsPerDay = 24LL * 60 * 60 * 100;
    std::int64_t hundredths = ((start.hours * 60LL + start.minutes) * 60 + start.seconds) * 100 + start.hundredths;
    hundredths = (hundredths + std::max<Nanoseconds>(by, 0) / 10'000'000) % hundredthsPerDay;
    return {
        static_cast<int>(hundredths / 360'000),
        static_cast<int>(hundredths / 6'000 % 60),
        static_cast<int>(hundredths / 100 % 60),
        static_cast<int>(hundredths % 100),
    };
}

} // namespace

ReplayingHost::ReplayingHost(Host& host, Replay replay)
    : HostInBetween(host)
    , m_replay(std::move(replay))
    , m_origin(host.now())
    , m_now(m_origin)
{
    m_nextEvent = nextOf(ReplayRecord::Kind::Event, 0);
    m_nextInput = nextOf(ReplayRecord::Kind::Input, 0);
    m_nextClock = nextOf(ReplayRecord::Kind::Clock, 0);
}

std::size_t ReplayingHost::nextOf(ReplayRecord::Kind kind, std::size_t cursor) const
{
    while (cursor < m_replay.records.size() && m_replay.records[cursor].kind != kind)
        ++cursor;
    return cursor;
}

std::optional<Nanoseconds> ReplayingHost::timeOf(std::size_t index) const
{
    if (index >= m_replay.records.size())
        return std::nullopt;
    return m_origin + m_replay.records[index].at;
}

// The readings come in the order the game made them; a game that reads more than were recorded
// (a replay cut off) goes on with the clock from the recorded start.
TimeOfDay ReplayingHost::timeOfDay()
{
    if (m_nextClock >= m_replay.records.size())
        return later(m_replay.start.timeOfDay, m_now - m_origin);
    const TimeOfDay time = m_replay.records[m_nextClock].clock;
    m_nextClock = nextOf(ReplayRecord::Kind::Clock, m_nextClock + 1);
    return time;
}

void ReplayingHost::pollEvents(HostEvents& events)
{
    m_hostEvents.clear();
    m_host.pollEvents(m_hostEvents);
    takeHostEvents(m_hostEvents, events);
    takeDueEvents(events);
}

// Waits on the real host until the deadline, the next record's time or an event that ends the
// replay. Without any of them the replay is over: the real host waits for the player to end it,
// or, without a keyboard, the replay ends here.
void ReplayingHost::waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput)
{
    for (;;) {
        if (takeDueEvents(events) || (forInput && inputReady()))
            return;
        // The recorded host had no keyboard, and its waits for a key returned at once.
        if (!deadline && !forInput && !m_replay.start.abilities.keyboardPresent)
            return;
        std::optional<Nanoseconds> wake = deadline;
        for (const std::optional<Nanoseconds> next : { timeOf(m_nextEvent), forInput ? timeOf(m_nextInput) : std::nullopt })
            if (next && (!wake || *next < *wake))
                wake = next;
        if (!wake && !m_host.abilities().keyboardPresent) {
            events.push_back(InputEvent::endRequest(0));
            return;
        }
        if (wake && m_now >= *wake)
            return;
        m_hostEvents.clear();
        m_host.waitForEvents(wake, m_hostEvents, false);
        if (takeHostEvents(m_hostEvents, events))
            return;
        // The real host's clock paces the game's, which comes to the end of the wait only once
        // the host's has, and never further: what the game did meanwhile took none of its time.
        if (wake && m_host.now() >= *wake)
            m_now = std::max(m_now, *wake);
    }
}

// A byte not due yet is not there yet; a replay cut off before the input's end waits in vain,
// until the replay is ended.
InputRead ReplayingHost::readInput()
{
    if (!due(m_nextInput))
        return InputRead::noneYet();
    const InputRead read = m_replay.records[m_nextInput].input;
    if (read.status == InputRead::Status::Byte)
        m_nextInput = nextOf(ReplayRecord::Kind::Input, m_nextInput + 1);
    return read;
}

bool ReplayingHost::inputReady()
{
    return due(m_nextInput);
}

bool ReplayingHost::takeDueEvents(HostEvents& events)
{
    const std::size_t before = events.size();
    while (due(m_nextEvent)) {
        events.push_back(m_replay.records[m_nextEvent].event);
        m_nextEvent = nextOf(ReplayRecord::Kind::Event, m_nextEvent + 1);
    }
    return events.size() > before;
}

// A stop of the process puts the records off by as long, as it puts off the sound.
bool ReplayingHost::takeHostEvents(const HostEvents& hostEvents, HostEvents& events)
{
    const std::size_t before = events.size();
    for (const InputEvent& event : hostEvents) {
        if (endsTheReplay(event))
            events.push_back(InputEvent::endRequest(event.kind == InputEvent::Kind::End ? event.exitStatus : 0));
        else if (event.kind == InputEvent::Kind::Continued) {
            m_origin += event.stoppedFor;
            m_now += event.stoppedFor;
            events.push_back(event);
        }
    }
    return events.size() > before;
}

} // namespace console
