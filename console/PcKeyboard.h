#pragma once

// The PC keyboard: what a key gives, pressed with Shift, Ctrl and Alt. Every host names the key
// that was pressed, from its own key codes, and this decides what the press means, so that the
// same key does the same in every host.
//
// - Alone or with Shift, the keys of the layout's characters (letters, digits, signs, the
//   space bar) give no event of their own: their character is the text the press types, which
//   the host hands to typedCharacter. Enter, Backspace, Tab and Esc give their characters;
//   Shift+Tab and the special keys give special keys with their modifiers.
// - Ctrl with a letter gives its control character, Ctrl+A 1 to Ctrl+Z 26; Ctrl with [ \ ] 6 -
//   gives 27 to 31, with Enter 10, with Backspace 127, with the space bar a blank and with Esc
//   27. Ctrl with a key of the digit row is that digit as a special key (Ctrl+2 among them);
//   Ctrl with any other key still ends a wait for a key but gives nothing.
// - Alt with any key gives a special key, never a character: the letter, the digit, minus,
//   equals, Tab and the special keys by name, every other key as one without a meaning.
// - Shift, Ctrl, Alt and the lock keys alone are modifier presses. Ctrl+Pause (Ctrl+Break) and
//   Ctrl+Scroll Lock are the break; Pause alone and Ctrl+Num Lock the pause.

#include "console/InputEvent.h"
#include "console/KeyEvent.h"

#include <cstdint>
#include <optional>

namespace console {

// The keys of a PC keyboard, each by its place: what a US keyboard prints on it. Hosts name the
// letters by the layout's letter (Ctrl+Z is the key that says Z), every other key by its place.
// clang-format off: the keys in rows, as they stand on the keyboard
enum class PcKey : std::uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, // the digit row
    Minus,
    Equals,
    LeftBracket,
    Backslash,
    RightBracket,
    Space,
    Enter,
    Backspace,
    Tab,
    Escape,
    Insert, Home, PageUp, Delete, End, PageDown, // the block above the cursor keys
    Up, Left, Down, Right,
    PrintScreen,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Modifier, // Shift, Ctrl, Alt, AltGr or a system key, pressed alone
    CapsLock,
    NumLock,
    ScrollLock,
    Pause, // with Ctrl: Break
    Other, // any other key: one of the layout's signs, or one the PC keyboard gives no meaning
};
// clang-format on

constexpr PcKey letterKey(char capital) { return static_cast<PcKey>(static_cast<int>(PcKey::A) + (capital - 'A')); }
constexpr PcKey digitKey(char digit) { return static_cast<PcKey>(static_cast<int>(PcKey::Digit0) + (digit - '0')); }
constexpr PcKey functionKey(int number) { return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1); }

// A key pressed with its modifiers (the bits of console::ModifierBit).
struct PcKeyPress {
    PcKey key = PcKey::Other;
    std::uint8_t modifiers = 0;

    friend constexpr bool operator==(const PcKeyPress&, const PcKeyPress&) = default;
};

// What the press gives; nothing where the key's character comes as the text it types.
std::optional<InputEvent> inputOf(const PcKeyPress& press);

// The character that typed text gives, in code page 437: none for a control character, which
// only keys give, nor for a character that code page 437 lacks.
std::optional<std::uint8_t> typedCharacter(char32_t character);

// The character of Enter, Backspace, Tab and Esc alone; 0 for every other key.
constexpr std::uint8_t characterAlone(PcKey key)
{
    switch (key) {
    case PcKey::Enter: return 13;
    case PcKey::Backspace: return 8;
    case PcKey::Tab: return 9;
    case PcKey::Escape: return 27;
    default: return 0;
    }
}

// The character of Ctrl with the key; 0 where it gives none.
constexpr std::uint8_t characterWithCtrl(PcKey key)
{
    if (key >= PcKey::A && key <= PcKey::Z)
        return static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(PcKey::A) + 1);
    switch (key) {
    case PcKey::LeftBracket: return 27;
    case PcKey::Backslash: return 28;
    case PcKey::RightBracket: return 29;
    case PcKey::Digit6: return 30;
    case PcKey::Minus: return 31;
    case PcKey::Enter: return 10;
    case PcKey::Backspace: return 127;
    case PcKey::Space: return ' ';
    case PcKey::Escape: return 27;
    default: return 0;
    }
}

} // namespace console
