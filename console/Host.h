#pragma once

#include "console/AudioSink.h"
#include "console/KeyEvent.h"
#include "console/SoundTick.h"

#include <optional>
#include <string_view>

namespace console {

class Screen;
class TranscriptSink;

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

// What the console needs from the outside world: the display, the clock, the events, redirected
// streams and the sound. Everything but the clock, the wait for events and the audio output has
// the default of a host that lacks it (no display, no redirection, no bell), so that a host, or a
// test's stand-in, writes only what it has. It is one interface because the one part of the
// console that talks to the host, the runtime, uses nearly all of it; the sound sequence, which
// needs only the audio output, is handed only that.
//
// Exactly one operation may block: the wait for events (waitForEvents, and readInputByte, which
// is the same wait with the next redirected byte as one more thing to wait for). Every other
// operation returns at once, so a host whose platform cannot block anywhere else (a browser)
// can carry the whole program by suspending in that one wait.
class Host {
public:
    virtual ~Host() = default;

    // The display. Before enterGraphicsMode the program is in the text mode it was started in.
    virtual void enterGraphicsMode() { }
    // Shows the screen; called only when something changed since the last call.
    virtual void present(const Screen&) { }
    // Gives the display back in the mode the program started in. Safe to call more than once.
    virtual void restoreDisplay() { }
    // For hosts that show the screen as text (console/Transcript.h): the console decides what
    // is said and when, the sink hands it on. Most hosts need none.
    virtual TranscriptSink* transcriptSink() { return nullptr; }
    // The text of the console's own that the program ends with (the break, the error report),
    // as it was written on the screen, handed over once when it has been written. A host whose
    // display goes with the program writes it, once the display is given back, where it stays
    // to be read; one with a log of its own (a browser's console) logs it; one whose output
    // stays (a transcript) already holds it.
    virtual void leaveMessage(std::string_view) { }

    // Time: a monotonic clock for all waiting, and the local time of day (midnight on a host that
    // has no wall clock).
    virtual Nanoseconds now() = 0;
    virtual TimeOfDay timeOfDay() { return {}; }

    // The events. Delivers whatever events are pending, without blocking.
    virtual void pollEvents(HostEvents&) { }
    // Blocks until at least one event was delivered or the deadline (a time of now()) has
    // passed; without a deadline, until an event comes. Never spins. A host without a keyboard
    // returns at once from a wait without a deadline; the console decides what then.
    virtual void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events) = 0;

    // Keyboard input redirected from a stream, and screen output that is not a display a player
    // watches (a pipe or a file).
    virtual bool inputRedirected() const { return false; }
    // The bytes that inputNumber reads, one at a time; nothing at the end of the stream, or once
    // an end was requested (HostEvents::endRequested): the console tells the two apart. Waits
    // until a byte comes, delivering keyboard events meanwhile: this is the wait for events, with
    // the next byte as one more thing to wait for.
    virtual std::optional<std::uint8_t> readInputByte(HostEvents&) { return std::nullopt; }
    virtual bool outputRedirected() const { return false; }
    // Whether there is a keyboard at all; without one, no key can end a wait for a key.
    virtual bool keyboardPresent() const { return true; }

    // The line editor's bell and the square-wave voice's output.
    virtual void beep() { }
    virtual AudioSink& audio() = 0;

    // Called once when the program ends, after the sound was stopped and the display given
    // back. By default it returns, and the console unwinds to Runtime::run, which returns the
    // exit status; a host whose program cannot return that way (a page built without C++
    // exceptions) ends the program here and does not return.
    virtual void exitProgram(int /*exitStatus*/) { }
};

} // namespace console
