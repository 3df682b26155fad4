#pragma once

// The game on plain streams, when there is neither a display nor a terminal: the screen as
// UTF-8 text lines on the output (host/shared/TranscriptWriter.h), the typed lines from the input
// stream, no keyboard at all. A script can drive the game through a pipe and a person can read
// what it wrote. Output that cannot be written (a full disk, a pipe whose reader is gone while
// SIGPIPE is ignored) is said on standard error, and the game ends with status 1 at its next
// wait. There is no keyboard: waiting for a key returns at once, and the clock is virtual: it
// jumps to each deadline, so that the sound takes no time at all (and none of it is heard).

#include "console/Host.h"
#include "host/shared/InputStream.h"
#include "host/shared/TranscriptWriter.h"

#include <optional>

namespace host {

class StreamHost final : public console::Host {
public:
    // `input` is -1 when there is no input stream: every line then meets its end at once.
    // Without a start time the time of day is the system's; with one, it is that time plus
    // the virtual clock, so that every run is the same.
    StreamHost(int input, int output, std::optional<console::TimeOfDay> startTime = std::nullopt);

    // console::Host
    console::TranscriptSink* transcriptSink() override { return &m_transcript; }
    console::Nanoseconds now() override { return m_now; }
    console::TimeOfDay timeOfDay() override;
    console::HostAbilities abilities() const override { return { true, true, false }; }
    void pollEvents(console::HostEvents& events) override { endIfOutputFailed(events); }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override;
    console::InputRead readInput() override;
    console::AudioSink& audio() override { return m_audio; }

private:
    void endIfOutputFailed(console::HostEvents& events);

    TranscriptWriter m_transcript;
    InputStream m_input;
    std::optional<InputStream::Result> m_waited; // read by a wait for input
    std::optional<console::TimeOfDay> m_startTime;
    console::SilentAudioSink m_audio;
    console::Nanoseconds m_now = 0;
};

} // namespace host
