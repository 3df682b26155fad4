#pragma once

#include "console/KeyEvent.h"
#include "console/SoundTick.h"

#include <cstdint>
#include <vector>

namespace console {

// One report of a host's devices as a value: what a host's key translation gives, what a
// host's wait hands the console, what a script of the test host holds, and what a test
// compares. The console decides what each means.
struct InputEvent {
    // Key: a press that delivers `key`. Modifier: Shift, Ctrl, Alt or a lock key pressed alone,
    // which ends a wait for a key and delivers nothing. Break and Pause: Ctrl+Break and Ctrl+Num
    // Lock, or whatever the host reserves for them. End: the window was closed or the process
    // was told to stop; the program ends as soon as it can, with `exitStatus`. Continued: the
    // process was stopped for `stoppedFor` (Ctrl+Z in a terminal) and goes on; the audio output
    // stood still meanwhile, while the host's clock went on.
    enum class Kind : std::uint8_t {
        Key,
        Modifier,
        Break,
        Pause,
        End,
        Continued,
    };
    Kind kind = Kind::Key;
    KeyEvent key;
    int exitStatus = 0;
    Nanoseconds stoppedFor = 0;

    static constexpr InputEvent keyPress(const KeyEvent& key) { return { Kind::Key, key, 0, 0 }; }
    static constexpr InputEvent character(std::uint8_t character) { return keyPress(KeyEvent::ofCharacter(character)); }
    static constexpr InputEvent specialKey(Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
    {
        return keyPress(KeyEvent::ofKey(key, modifiers, code));
    }
    static constexpr InputEvent modifierPress() { return { Kind::Modifier, {}, 0, 0 }; }
    static constexpr InputEvent breakRequest() { return { Kind::Break, {}, 0, 0 }; }
    static constexpr InputEvent pauseRequest() { return { Kind::Pause, {}, 0, 0 }; }
    static constexpr InputEvent endRequest(int exitStatus) { return { Kind::End, {}, exitStatus, 0 }; }
    static constexpr InputEvent continuedAfterStop(Nanoseconds stoppedFor)
    {
        return { Kind::Continued, {}, 0, stoppedFor };
    }

    friend constexpr bool operator==(const InputEvent&, const InputEvent&) = default;
};

// What a host's wait or poll delivers: the events in the order they came.
using HostEvents = std::vector<InputEvent>;

} // namespace console
