#pragma once

#include <cstdint>

namespace console {

// The keys that deliver no character. Keys pressed with Alt, and with Ctrl or Shift where they
// give no character, are these keys with their modifiers.
enum class Key : std::uint8_t {
    Character, // no special key: the event is a character
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    Insert,
    Delete,
    PageUp,
    PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Tab,       // only with Shift: a plain Tab is the character 9
    Digit,     // a key of the digit row, with `code` the digit, for Alt and Ctrl combinations
    Letter,    // a letter key, with `code` the capital letter, for Alt combinations
    Minus,     // with Alt
    Equals,    // with Alt
    PrintScreen,
    Other,     // any other key that delivers an event but has no meaning here
};

// The bits of KeyEvent::modifiers.
enum ModifierBit : std::uint8_t {
    Shift = 1,
    Ctrl = 2,
    Alt = 4,
};

// What the keyboard delivers for one key press: a character (one byte of code page 437, 1–255),
// or a special key with its modifiers.
struct KeyEvent {
    std::uint8_t character = 0;
    Key key = Key::Character;
    std::uint8_t modifiers = 0;
    std::uint8_t code = 0; // the digit or capital letter of Key::Digit and Key::Letter

    static constexpr KeyEvent ofCharacter(std::uint8_t character) { return { character, Key::Character, 0, 0 }; }
    static constexpr KeyEvent ofKey(Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
    {
        return { 0, key, modifiers, code };
    }

    constexpr bool isCharacter() const { return key == Key::Character; }
    constexpr bool has(ModifierBit modifier) const { return (modifiers & modifier) != 0; }
    friend constexpr bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

} // namespace console
