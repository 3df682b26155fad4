/*
 * Turns a key press with its modifier bits into at most one input event, by a chain of cases in
 * which the first match wins. Break and pause requests come first, then the keys that count as
 * mere modifier presses, then Alt, Ctrl and everything else. The order settles the combinations
 * that fit several cases. An empty result leaves the press to its typed text, which takes the
 * second way in and is mapped to code page 437.
 */
#include "console/PcKeyboard.h"

#include "console/Cp437.h"

namespace console {

namespace {

bool isLetter(PcKey key) { return key >= PcKey::A && key <= PcKey::Z; }
bool isDigit(PcKey key) { return key >= PcKey::Digit0 && key <= PcKey::Digit9; }

// Counts from the start of the run, so the letters must stay consecutive in PcKey: C is two past A
// and gives 'A' + 2 = 'C'.
std::uint8_t letterOf(PcKey key) { return static_cast<std::uint8_t>('A' + (static_cast<int>(key) - static_cast<int>(PcKey::A))); }
std::uint8_t digitOf(PcKey key)
{
    return static_cast<std::uint8_t>('0' + (static_cast<int>(key) - static_cast<int>(PcKey::Digit0)));
}

bool isModifierOrLock(PcKey key)
{
    return key == PcKey::Modifier || key == PcKey::CapsLock || key == PcKey::NumLock || key == PcKey::ScrollLock;
}

// The keys that are special keys with every modifier.
std::optional<Key> specialKeyOf(PcKey key)
{
    switch (key) {
    case PcKey::Up: return Key::Up;
    case PcKey::Down: return Key::Down;
    case PcKey::Left: return Key::Left;
    case PcKey::Right: return Key::Right;
    case PcKey::Home: return Key::Home;
    case PcKey::End: return Key::End;
    case PcKey::Insert: return Key::Insert;
    case PcKey::Delete: return Key::Delete;
    case PcKey::PageUp: return Key::PageUp;
    case PcKey::PageDown: return Key::PageDown;
    case PcKey::PrintScreen: return Key::PrintScreen;
    default: break;
    }
    // F1 to F12 must be consecutive and in the same order in both enumerations: F5 is four past F1
    // in each.
    if (key >= PcKey::F1 && key <= PcKey::F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (static_cast<int>(key) - static_cast<int>(PcKey::F1)));
    return std::nullopt;
}

// Shift and Alt are not looked at, so Alt+Pause still pauses.
std::optional<InputEvent> breakOrPauseOf(const PcKeyPress& press)
{
    const bool ctrl = (press.modifiers & Ctrl) != 0;
    if (press.key == PcKey::Pause)
        return ctrl ? InputEvent::breakRequest() : InputEvent::pauseRequest();
    if (ctrl && press.key == PcKey::ScrollLock)
        return InputEvent::breakRequest();
    if (ctrl && press.key == PcKey::NumLock)
        return InputEvent::pauseRequest();
    return std::nullopt;
}

// Alt with any key: a special key, never a character.
InputEvent withAlt(const PcKeyPress& press)
{
    if (isLetter(press.key))
        return InputEvent::specialKey(Key::Letter, press.modifiers, letterOf(press.key));
    if (isDigit(press.key))
        return InputEvent::specialKey(Key::Digit, press.modifiers, digitOf(press.key));
    if (press.key == PcKey::Minus)
        return InputEvent::specialKey(Key::Minus, press.modifiers);
    if (press.key == PcKey::Equals)
        return InputEvent::specialKey(Key::Equals, press.modifiers);
    if (auto special = specialKeyOf(press.key))
        return InputEvent::specialKey(*special, press.modifiers);
    if (press.key == PcKey::Tab)
        return InputEvent::specialKey(Key::Tab, press.modifiers);
    // Enter, the space bar, the brackets and the like end up here.
    return InputEvent::specialKey(Key::Other, press.modifiers);
}

InputEvent withCtrl(const PcKeyPress& press)
{
    if (auto special = specialKeyOf(press.key))
        return InputEvent::specialKey(*special, press.modifiers);
    if (press.key == PcKey::Tab)
        return InputEvent::specialKey(Key::Tab, press.modifiers);
    // 0 means no character, so Ctrl+2 falls through to the digit test below. Ctrl+6 must be caught
    // here first, as 30, or it would become a digit key.
    if (const std::uint8_t character = characterWithCtrl(press.key))
        return InputEvent::character(character);
    if (isDigit(press.key))
        return InputEvent::specialKey(Key::Digit, press.modifiers, digitOf(press.key));
    // A key that the PC keyboard gives nothing for with Ctrl: still a press that ends a wait.
    return InputEvent::modifierPress();
}

// Alone, or with Shift, which changes none of these keys but Tab.
std::optional<InputEvent> alone(const PcKeyPress& press)
{
    if (auto special = specialKeyOf(press.key))
        return InputEvent::specialKey(*special, press.modifiers);
    // Has to precede characterAlone, which sees no modifiers and would give 9 for Shift+Tab too.
    if (press.key == PcKey::Tab && (press.modifiers & Shift))
        return InputEvent::specialKey(Key::Tab, press.modifiers);
    if (const std::uint8_t character = characterAlone(press.key))
        return InputEvent::character(character);
    return std::nullopt;
}

} // namespace

std::optional<InputEvent> inputOf(const PcKeyPress& press)
{
    if (auto request = breakOrPauseOf(press))
        return request;
    // Without this ahead of the Alt test, an Alt key reported with its own bit set would become a
    // special key.
    if (isModifierOrLock(press.key))
        return InputEvent::modifierPress();
    // Alt wins over Ctrl: Ctrl+Alt+C is the letter key C with both modifier bits, not character 3.
    if (press.modifiers & Alt)
        return withAlt(press);
    if (press.modifiers & Ctrl)
        return withCtrl(press);
    return alone(press);
}

std::optional<std::uint8_t> typedCharacter(char32_t character)
{
    // Enter already gives its 13 through inputOf; a host that also passes on its text, U+000D,
    // gets nothing more from it here.
    if (character < 0x20 || character == 0x7F)
        return std::nullopt;
    return cp437Of(character);
}

} // namespace console
