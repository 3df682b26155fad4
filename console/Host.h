#pragma once

#include "console/AudioSink.h"
#include "console/KeyEvent.h"
#include "console/SoundTick.h"

#include <optional>
#include <string_view>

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
    // The process was stopped for this long (Ctrl+Z in a terminal) and goes on: the audio
    // output stood still meanwhile, while the host's clock went on.
    virtual void continuedAfterStop(Nanoseconds stoppedFor) { static_cast<void>(stoppedFor); }
    // Whether an end was asked for: a host that waits for a redirected byte stops waiting then,
    // and the console ends the program instead of reading on.
    virtual bool endRequested() const = 0;
};

// What the console needs from the outside world, in six roles. Each role but the clock, the
// event queue and the audio output has the defaults of a host that lacks it (no display, no
// redirection, no bell), so that a host, or a test's stand-in, writes only what it has.

// The display. Before enterGraphicsMode the program is in the text mode it was started in.
class HostDisplay {
public:
    virtual ~HostDisplay() = default;
    virtual void enterGraphicsMode() { }
    // Shows the screen; called only when something changed since the last call.
    virtual void present(const Screen&) { }
    // Gives the display back in the mode the program started in. Safe to call more than once.
    virtual void restoreDisplay() { }
    // For hosts that show the screen as text, told as lines end; most hosts need none.
    virtual ScreenListener* screenListener() { return nullptr; }
    // A text of the console's own (the break, the error report) that the program ends right
    // after, with no key wait that would let the player read it. A host whose display goes
    // with the program writes it, once the display is given back, where it stays to be read;
    // one whose output stays (a transcript) already holds it.
    virtual void leaveMessage(std::string_view) { }
    // The run-time error report, as the console has just written it on the screen: a host that
    // keeps a log of its own (a browser's console) writes it there too.
    virtual void errorReported(std::string_view) { }
};

// Time: a monotonic clock for all waiting, and the local time of day (midnight on a host that
// has no wall clock).
class HostClock {
public:
    virtual ~HostClock() = default;
    virtual Nanoseconds now() = 0;
    virtual TimeOfDay timeOfDay() { return {}; }
};

// The event pump, and the one operation of a host that may block.
class HostEventQueue {
public:
    virtual ~HostEventQueue() = default;
    // Delivers whatever events are pending, without blocking.
    virtual void pollEvents(HostEvents&) { }
    // Blocks until at least one event was delivered or the deadline (a time of now()) has
    // passed; without a deadline, until an event comes. Never spins. A host without a keyboard
    // returns at once from a wait without a deadline; the console decides what then.
    virtual void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events) = 0;
};

// Keyboard input redirected from a stream, and screen output that is not a display a player
// watches (a pipe or a file).
class HostRedirection {
public:
    virtual ~HostRedirection() = default;
    virtual bool inputRedirected() const { return false; }
    // The bytes that inputNumber reads, one at a time; nothing at the end of the stream, or once
    // an end was requested (HostEvents::endRequested): the console tells the two apart. Waits
    // until a byte comes, delivering keyboard events meanwhile: this is the wait for events, with
    // the next byte as one more thing to wait for.
    virtual std::optional<std::uint8_t> readInputByte(HostEvents&) { return std::nullopt; }
    virtual bool outputRedirected() const { return false; }
    // Whether there is a keyboard at all; without one, no key can end a wait for a key.
    virtual bool keyboardPresent() const { return true; }
};

// The line editor's bell and the square-wave voice's output.
class HostSound {
public:
    virtual ~HostSound() = default;
    virtual void beep() { }
    virtual AudioSink& audio() = 0;
};

// Everything together: one implementation per platform (window, terminal, redirected streams,
// browser) and one for tests.
//
// Exactly one operation may block: the wait for events (waitForEvents, and readInputByte, which
// is the same wait with the next redirected byte as one more thing to wait for). Every other
// operation returns at once, so a host whose platform cannot block anywhere else (a browser)
// can carry the whole program by suspending in that one wait.
class Host : public HostDisplay, public HostClock, public HostEventQueue, public HostRedirection, public HostSound {
public:
    // Ends the program with this exit status; called once, after the sound was stopped and the
    // display given back. By default it unwinds to Runtime::run, which returns the status; a host
    // built without C++ exceptions ends the program here without returning.
    [[noreturn]] virtual void exitProgram(int exitStatus);
};

} // namespace console
