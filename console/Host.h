#pragma once

#include "console/AudioSink.h"
#include "console/KeyEvent.h"
#include "console/SoundTick.h"

#include <optional>

namespace console {

class Screen;
class ScreenListener;

struct TimeOfDay {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
};

// What a host reports from its devices. The console implements it and decides what each
// report means; a host only translates its platform's events into these calls.
class HostEvents {
public:
    virtual ~HostEvents() = default;
    // A key press that delivers a key event.
    virtual void keyPress(const KeyEvent& event) = 0;
    // Shift, Ctrl, Alt or a lock key pressed alone: it ends a wait for a key and delivers nothing.
    virtual void modifierPress() = 0;
    // Ctrl+Break and Ctrl+Num Lock, or whatever the host reserves for them.
    virtual void breakRequest() = 0;
    virtual void pauseRequest() = 0;
    // The window was closed or the process was told to stop: the program ends as soon as it
    // can, with this exit status.
    virtual void endRequest(int exitStatus) = 0;
};

// Everything the console needs from the outside world. One implementation per platform
// (window, terminal, redirected streams) and one for tests.
//
// Exactly one operation may block: the wait for events (waitForEvents, and readInputByte, which
// is the same wait with the next redirected byte as one more thing to wait for). Every other
// operation returns at once, so a host whose platform cannot block anywhere else (a browser)
// can carry the whole program by suspending in that one wait.
class Host {
public:
    virtual ~Host() = default;

    // The display. Before enterGraphicsMode the program is in the text mode it was started in.
    virtual void enterGraphicsMode() = 0;
    // Shows the screen; called only when something changed since the last call.
    virtual void present(const Screen& screen) = 0;
    // Gives the display back in the mode the program started in. Safe to call more than once.
    virtual void restoreDisplay() = 0;
    // For hosts that show the screen as text, told as lines end; most hosts need none.
    virtual ScreenListener* screenListener() { return nullptr; }

    // Time: a monotonic clock for all waiting, and the local time of day.
    virtual Nanoseconds now() = 0;
    virtual TimeOfDay timeOfDay() = 0;

    // Delivers whatever events are pending, without blocking.
    virtual void pollEvents(HostEvents& events) = 0;
    // Blocks until at least one event was delivered or the deadline (a time of now()) has
    // passed; without a deadline, until an event comes. Never spins.
    virtual void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events) = 0;

    // Keyboard input redirected from a stream: the bytes that inputNumber reads, one at a time;
    // nothing at the end of the stream. Blocks until a byte comes, delivering keyboard events
    // meanwhile.
    virtual bool inputRedirected() const = 0;
    virtual std::optional<std::uint8_t> readInputByte(HostEvents& events) = 0;
    // Screen output that is not a display a player watches (a pipe or a file).
    virtual bool outputRedirected() const = 0;

    virtual void beep() = 0;
    virtual AudioSink& audio() = 0;

    // Ends the program with this exit status; called once, after the sound was stopped and the
    // display given back. By default it unwinds to Runtime::run, which returns the status; a host
    // built without C++ exceptions ends the program here without returning.
    [[noreturn]] virtual void exitProgram(int exitStatus);
};

} // namespace console
