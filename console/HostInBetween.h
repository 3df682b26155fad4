#pragma once

// A host between the runtime and the real host that hands every call on to it: the recording
// and the replay derive from it and take over only the calls they change, so that the display,
// the sound and the clock stay the real host's.

#include "console/Host.h"

namespace console {

class HostInBetween : public Host {
public:
    explicit HostInBetween(Host& host)
        : m_host(host)
    {
    }

    void enterGraphicsMode() override { m_host.enterGraphicsMode(); }
    void present(const Screen& screen) override { m_host.present(screen); }
    void restoreDisplay() override { m_host.restoreDisplay(); }
    TranscriptSink* transcriptSink() override { return m_host.transcriptSink(); }
    void leaveMessage(std::string_view text) override { m_host.leaveMessage(text); }
    Nanoseconds now() override { return m_host.now(); }
    TimeOfDay timeOfDay() override { return m_host.timeOfDay(); }
    HostAbilities abilities() const override { return m_host.abilities(); }
    void pollEvents(HostEvents& events) override { m_host.pollEvents(events); }
    void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput) override
    {
        m_host.waitForEvents(deadline, events, forInput);
    }
    InputRead readInput() override { return m_host.readInput(); }
    void beep() override { m_host.beep(); }
    AudioSink& audio() override { return m_host.audio(); }
    void exitProgram(int exitStatus) override { m_host.exitProgram(exitStatus); }

protected:
    Host& m_host;
};

} // namespace console
