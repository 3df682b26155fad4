#pragma once

#include "console/KeyEvent.h"

#include <cstdint>

namespace console {

class HostEvents;

// One report of a host's devices as a value: what a host's key translation gives, what a
// script of the test host holds, and what a test compares. deliver() makes it the call of
// HostEvents it stands for.
struct InputEvent {
    // Key: a press that delivers `key`. Modifier: a press that delivers nothing but ends a wait
    // for a key. End: the program is to end, with `exitStatus`.
    enum class Kind : std::uint8_t {
        Key,
        Modifier,
        Break,
        Pause,
        End,
    };
    Kind kind = Kind::Key;
    KeyEvent key;
    int exitStatus = 0;

    static constexpr InputEvent keyPress(const KeyEvent& key) { return { Kind::Key, key, 0 }; }
    static constexpr InputEvent character(std::uint8_t character) { return keyPress(KeyEvent::ofCharacter(character)); }
    static constexpr InputEvent specialKey(Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
    {
        return keyPress(KeyEvent::ofKey(key, modifiers, code));
    }
    static constexpr InputEvent modifierPress() { return { Kind::Modifier, {}, 0 }; }
    static constexpr InputEvent breakRequest() { return { Kind::Break, {}, 0 }; }
    static constexpr InputEvent pauseRequest() { return { Kind::Pause, {}, 0 }; }
    static constexpr InputEvent endRequest(int exitStatus) { return { Kind::End, {}, exitStatus }; }

    friend constexpr bool operator==(const InputEvent&, const InputEvent&) = default;
};

void deliver(const InputEvent& event, HostEvents& events);

} // namespace console
