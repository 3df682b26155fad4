#pragma once

// The web host: the game compiled to WebAssembly in a browser tab, for a player with nothing to
// install.
//
// Supports:
// - the page's canvas from the switch into the graphics mode until the display is given back,
//   drawn only when the console presents a changed screen (host/web/site/screen.js scales it);
// - the page's keyboard (host/web/WebKeys.h) and its touch keypad;
// - one blocking wait, for events or a deadline, which suspends the game's WebAssembly stack
//   and gives the page back its event loop until a key or the deadline comes;
// - the screen's text for a screen reader (host/web/PageTranscript.h);
// - the sound sequence, rendered by the console's own renderer in the page's audio worklet;
// - the end of the program, given to the page as one call that does not return.
// Not supported: redirected input or output (a page has neither), the mouse.

#include "console/Host.h"
#include "host/web/PageTranscript.h"

#include <array>
#include <cstdint>
#include <vector>

namespace host {

class WebHost final : public console::Host {
public:
    WebHost();

    void enterGraphicsMode() override;
    void present(const console::Screen& screen) override;
    void restoreDisplay() override;
    console::TranscriptSink* transcriptSink() override { return &m_transcript.sink(); }

    console::Nanoseconds now() override;
    console::TimeOfDay timeOfDay() override;

    void pollEvents(console::HostEvents& events) override;
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override;

    void beep() override;
    console::AudioSink& audio() override { return m_audio; }
    void leaveMessage(std::string_view text) override;

    [[noreturn]] void exitProgram(int exitStatus) override;

private:
    // The sounds go to the page, which hands them to the worklet's renderer.
    class PageAudioSink final : public console::AudioSink {
    public:
        void beginRun(console::Nanoseconds origin) override;
        void append(const console::Sound& sound) override;
        void stop() override;
        bool stillPlaying() const override;

    private:
        console::Nanoseconds m_origin = 0;
        std::int64_t m_endTick = 0; // of the last sound appended; 0 when none sounds
    };

    PageAudioSink m_audio;
    PageTranscript m_transcript;
    std::array<std::uint32_t, 16> m_colours {};
    std::vector<std::uint32_t> m_frame; // what the canvas shows: red, green, blue, opaque
};

} // namespace host
