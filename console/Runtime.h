#pragma once

#include "console/Host.h"
#include "console/RuntimeError.h"
#include "console/Screen.h"
#include "console/SoundSequence.h"
#include "console/Transcript.h"
#include "console/TypeAhead.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace console {

// What every console service shares: the host, the screen, the type-ahead buffer, the sound
// sequence, the break and pause requests, and the waits. Every wait sleeps in the host until an event or a
// deadline, presenting the screen first if it changed; none of them spins.
class Runtime final {
public:
    explicit Runtime(Host& host);

    Screen& screen() { return m_screen; }
    const Screen& screen() const { return m_screen; }
    TypeAhead& typeAhead() { return m_typeAhead; }
    SoundSequence& sound() { return m_sound; }

    // Runs the program to its end and returns the exit status: 0 after endProgram, the break or
    // a program that simply returns; 1 after a run-time error report. The sound is stopped and
    // the display given back whichever way it ends. On a host that ends the program itself
    // (Host::exitProgram), it does not return.
    int run(const std::function<void()>& program);
    // Every end comes through here: the sound stops, the display is given back, and the host
    // ends the program.
    [[noreturn]] void endProgram(int exitStatus = 0);
    // Stops the program with a run-time error report, made here and now.
    [[noreturn]] void fail(ErrorKind kind);
    // The error the program was stopped with, if it was.
    std::optional<ErrorKind> reportedError() const { return m_reportedError; }
    // Where the statement being run stands in the program, shown in the error report.
    void setStatementSite(std::uint32_t site) { m_statementSite = site; }

    // The check point before every statement: picks up pending events and acts on a break or
    // pause request. Returns at once when there is none.
    void checkBreak();

    // The clock, and the waits.
    Nanoseconds now() { return m_host.now(); }
    TimeOfDay timeOfDay() { return m_host.timeOfDay(); }
    // Until the deadline; a check point at every wake-up (the waits for sound).
    void sleepUntil(Nanoseconds deadline);
    // Until a key event is in the type-ahead buffer; a check point (the line editor's wait).
    void waitForKeyEvent();
    // Until the next key press after the call, of any key; the key stays in the buffer.
    void waitForKey();

    // The next byte of redirected keyboard input, nothing at the end of the stream; keyboard
    // events that come meanwhile are taken in.
    std::optional<std::uint8_t> readInputByte();

    // The break, acted on at once: Ctrl+C taken by the line editor.
    [[noreturn]] void breakProgram();

    // What the other services ask of the host, which only the runtime talks to.
    void beep() { m_host.beep(); }
    void enterGraphicsMode() { m_host.enterGraphicsMode(); }
    bool inputRedirected() const { return m_host.abilities().inputRedirected; }

private:
    // What the host delivered, in order.
    void take(const HostEvents& events);
    void take(const InputEvent& event);
    void keyPress(const KeyEvent& event);
    void modifierPress();
    void breakRequest();
    void pauseRequest();
    void endRequest(int exitStatus);

    // What becomes of the next key press while the console itself waits for one.
    enum class Capture {
        None,        // into the type-ahead buffer
        PauseEnd,    // ends the pause and is discarded (Insert does not count)
        AnyKeyEvent, // ends the final wait of the break or the error report, discarded
    };

    void presentIfChanged();
    void pollHost();
    void hostWait(std::optional<Nanoseconds> deadline, bool forInput = false);
    bool noOneWatches() const;
    void waitWithoutKeyboard();
    void endIfRequested();
    void actOnRequests();
    void pause();
    [[noreturn]] void reportError(ErrorKind kind);
    void writeConsoleLine(std::string_view text);
    void writeConsoleText(std::string_view text);
    void waitForCapturedKey(Capture capture);
    void finalKeyWait(std::string_view said);

    Host& m_host;
    HostEvents m_events; // what the host delivered last, kept for its storage
    Screen m_screen;
    std::optional<Transcript> m_transcript;
    TypeAhead m_typeAhead;
    SoundSequence m_sound;
    std::uint64_t m_keyPresses = 0;
    bool m_breakRequested = false;
    bool m_pauseRequested = false;
    std::optional<int> m_endRequested;
    Capture m_capture = Capture::None;
    bool m_captured = false;
    std::uint64_t m_presentedVersion = ~std::uint64_t { 0 };
    std::uint32_t m_statementSite = 0;
    std::optional<ErrorKind> m_reportedError;
    // What had been shown and read at the last wait for a key that no keyboard could end.
    std::uint64_t m_inputBytesRead = 0;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> m_idleWaitAt;
};

} // namespace console
