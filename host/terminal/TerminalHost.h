#pragma once

// The game in a text terminal, for play over SSH or on a console without a display: the screen
// as coloured characters on the alternate screen, the keyboard read from the controlling
// terminal in raw mode, the sound on the audio device when there is one.
//
// With the screen output redirected (`molventarik > game.txt` at a shell) the keyboard is still
// the terminal's, and the game goes to the output as text (host/shared/TranscriptWriter.h).

#include "console/Host.h"
#include "host/shared/AudioOutput.h"
#include "host/shared/InputStream.h"
#include "host/shared/LeftMessages.h"
#include "host/shared/TranscriptWriter.h"
#include "host/terminal/TerminalKeys.h"
#include "host/terminal/TerminalRestore.h"
#include "host/terminal/TerminalScreen.h"
#include "host/terminal/TerminalSignals.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class TerminalHost final : public console::Host {
public:
    // `terminal` is the keyboard, opened for this host and closed with it; `output` shows the
    // screen in the characters of `charset`; `signals` were made before any thread started.
    // Call start() before anything else.
    TerminalHost(int terminal, int output, ColourDepth depth, std::unique_ptr<TerminalSignals> signals,
        AudioOutput audio, TerminalCharset charset = TerminalCharset::Utf8, TerminalTakeover takeover = {});
    ~TerminalHost() override;
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Raw mode and the signal watcher; false when the terminal cannot be set up.
    bool start();
    // The screen goes to this transcript instead of the terminal (or, on a terminal that cannot
    // place the cursor, as the terminal's text). Before start().
    void writeTranscript(std::unique_ptr<TranscriptWriter> transcript) { m_transcript = std::move(transcript); }

    // console::Host
    void enterGraphicsMode() override;
    void present(const console::Screen& screen) override;
    void restoreDisplay() override;
    console::Nanoseconds now() override;
    console::TimeOfDay timeOfDay() override;
    void pollEvents(console::HostEvents& events) override;
    console::HostAbilities abilities() const override { return { m_inputRedirected, m_transcript != nullptr, true }; }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override;
    console::InputRead readInput() override;
    console::TranscriptSink* transcriptSink() override { return m_transcript.get(); }
    void leaveMessage(std::string_view text) override { m_leftMessages.add(text); }
    void beep() override;
    console::AudioSink& audio() override { return m_audio.sink(); }

private:
    // One look at the terminal, the signals and (when asked) the input stream, waiting until
    // the deadline at most. True when it delivered an event.
    bool waitOnce(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool* inputReady = nullptr);
    void readKeyboard(console::HostEvents& events);
    void deliver(const std::vector<console::InputEvent>& inputs, console::HostEvents& events);
    void handleSignals(console::HostEvents& events);
    void requestEnd(int exitStatus, console::HostEvents& events);
    void takeSize();
    void write(std::string_view bytes);

    int m_terminal;
    int m_output;
    TerminalScreen m_screen;
    TerminalKeys m_keys;
    std::unique_ptr<TerminalSignals> m_signals;
    AudioOutput m_audio;
    TerminalTakeover m_takeover;
    InputStream m_input;
    bool m_inputRedirected;
    bool m_graphics = false;
    bool m_keyboardGone = false;
    bool m_delivered = false; // by the look at the devices now under way
    console::Nanoseconds m_lastKeyboardByte = 0;
    LeftMessages m_leftMessages; // for the terminal once it is given back
    std::unique_ptr<TranscriptWriter> m_transcript;
};

} // namespace host
