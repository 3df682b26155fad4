#pragma once

// A game recorded as it is played (console/ReplayFormat.h): the host in between the runtime and
// the real host, which hands everything through and writes down what came in: the events, the
// readings of the time of day and the bytes of redirected input, each at its time since the
// start. A stop of the process (Ctrl+Z) is left out of the times, as the game itself leaves it
// out of its sound, so that the replay plays on as if there had been none.

#include "console/HostInBetween.h"
#include "console/ReplayFormat.h"

#include <algorithm>
#include <string_view>

namespace console {

// Where the recording goes, a line at a time. Each line is one record, whole: a writer that
// keeps each where it lasts at once leaves a replay up to the last event however the game ends.
class ReplayOutput {
public:
    virtual ~ReplayOutput() = default;
    virtual void write(std::string_view lines) = 0;
};

class RecordingHost final : public HostInBetween {
public:
    // Writes the start (the time of day, what the host has) at once.
    RecordingHost(Host& host, ReplayOutput& output);

    TimeOfDay timeOfDay() override;
    void pollEvents(HostEvents& events) override;
    void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput) override;
    InputRead readInput() override;

private:
    // Never before the record written last, so that the file stays in order whatever a host's
    // clock says after a stop.
    Nanoseconds sinceStart()
    {
        m_lastAt = std::max(m_lastAt, m_host.now() - m_origin);
        return m_lastAt;
    }
    void recordFrom(const HostEvents& events, std::size_t first);

    ReplayOutput& m_output;
    Nanoseconds m_origin;
    Nanoseconds m_lastAt = 0;
    bool m_inputEnded = false;
};

} // namespace console
