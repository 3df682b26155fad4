#pragma once

// A recorded game played back (console/ReplayFormat.h): the host in between the runtime and the
// real host. The real host shows the screen, sounds and keeps the time; the events, the
// readings of the time of day, the bytes of redirected input and what the host had come from
// the replay, each at its recorded time on the real host's clock. So a host that waits in real
// time plays the game at its recorded pace, and one whose clock jumps to each deadline (the
// streams) as fast as that clock goes. The game's own clock is the replay's: it moves only
// while the game waits, to where that wait ends, so that however long a slow host takes to draw
// between waits, every record reaches the game at the point of the game it reached when it was
// played, as on a host whose clock jumps. The real keys do nothing, except those that end a
// program (Ctrl+Break, Ctrl+C, closing the window), which end the replay. When the records
// are over and the game would wait for a key, a host with a keyboard keeps the last screen
// until the replay is ended so; one without ends it.

#include "console/HostInBetween.h"
#include "console/ReplayFormat.h"

#include <cstddef>

namespace console {

class ReplayingHost final : public HostInBetween {
public:
    ReplayingHost(Host& host, Replay replay);

    Nanoseconds now() override { return m_now; }
    TimeOfDay timeOfDay() override;
    HostAbilities abilities() const override { return m_replay.start.abilities; }
    void pollEvents(HostEvents& events) override;
    void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput) override;
    InputRead readInput() override;

private:
    // The next record of a kind, from `cursor` on; the end of the records when there is none.
    std::size_t nextOf(ReplayRecord::Kind kind, std::size_t cursor) const;
    std::optional<Nanoseconds> timeOf(std::size_t index) const;
    bool due(std::size_t index) const { return index < m_replay.records.size() && *timeOf(index) <= m_now; }
    bool takeDueEvents(HostEvents& events);
    bool takeHostEvents(const HostEvents& hostEvents, HostEvents& events);
    bool inputReady();

    Replay m_replay;
    Nanoseconds m_origin;
    Nanoseconds m_now; // the game's clock, on the real host's
    std::size_t m_nextEvent = 0;
    std::size_t m_nextInput = 0;
    std::size_t m_nextClock = 0;
    HostEvents m_hostEvents; // what the real host delivered last, kept for its storage
};

} // namespace console
