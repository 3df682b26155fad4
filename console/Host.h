#pragma once

#include "console/AudioSink.h"
#include "console/InputEvent.h"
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
    friend constexpr bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// What a host has, fixed for the whole run: keyboard input redirected from a stream, screen
// output that is not a display a player watches (a pipe or a file), and whether there is a
// keyboard at all (without one, no key can end a wait for a key).
struct HostAbilities {
    bool inputRedirected = false;
    bool outputRedirected = false;
    bool keyboardPresent = true;
    friend constexpr bool operator==(const HostAbilities&, const HostAbilities&) = default;
};

// A read of redirected input: a byte, nothing yet, or the end of the stream.
struct InputRead {
    enum class Status : std::uint8_t { Byte,
        NoneYet,
        End };
    Status status = Status::End;
    std::uint8_t byte = 0;

    static constexpr InputRead of(std::uint8_t byte) { return { Status::Byte, byte }; }
    static constexpr InputRead noneYet() { return { Status::NoneYet, 0 }; }
    static constexpr InputRead end() { return { Status::End, 0 }; }
    friend constexpr bool operator==(const InputRead&, const InputRead&) = default;
};

// What the console needs from the outside world: the display, the clock, the events, redirected
// streams and the sound. Everything but the clock, the wait for events and the audio output has
// the default of a host that lacks it (no display, no redirection, no bell), so that a host, or a
// test's stand-in, writes only what it has. It is one interface because the one part of the
// console that talks to the host, the runtime, uses nearly all of it; the sound sequence, which
// needs only the audio output, is handed only that.
//
// Exactly one operation may block: the wait for events, which the runtime's loops call. Every
// other operation returns at once, so a host whose platform cannot block anywhere else (a
// browser) can carry the whole program by suspending in that one wait.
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

    virtual HostAbilities abilities() const { return {}; }

    // The events. Appends whatever events are pending, without blocking.
    virtual void pollEvents(HostEvents&) { }
    // The one wait. Blocks until at least one event was appended or the deadline (a time of
    // now()) has passed; without a deadline, until an event comes; while `forInput`, also
    // until redirected input can be read (a byte or its end). Never spins. A host without a
    // keyboard returns at once from a wait for a key; the console decides what then.
    virtual void waitForEvents(std::optional<Nanoseconds> deadline, HostEvents& events, bool forInput = false) = 0;
    // The next byte of redirected input, without waiting.
    virtual InputRead readInput() { return InputRead::end(); }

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
