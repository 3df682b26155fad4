#include "host/web/WebKeys.h"

#include "console/Cp437.h"

#include <array>
#include <optional>
#include <utility>

namespace host {

namespace {

using console::Key;
using console::KeyEvent;

bool isModifierOrLock(std::string_view key)
{
    constexpr std::array names { "Shift", "Control", "Alt", "AltGraph", "Meta", "OS", "Super", "Hyper",
        "Fn", "CapsLock", "NumLock", "ScrollLock" };
    for (std::string_view name : names) {
        if (key == name)
            return true;
    }
    return false;
}

std::optional<Key> specialKeyOf(std::string_view key)
{
    constexpr std::array<std::pair<std::string_view, Key>, 11> names { {
        { "ArrowUp", Key::Up }, { "ArrowDown", Key::Down }, { "ArrowLeft", Key::Left },
        { "ArrowRight", Key::Right }, { "Home", Key::Home }, { "End", Key::End },
        { "Insert", Key::Insert }, { "Delete", Key::Delete }, { "PageUp", Key::PageUp },
        { "PageDown", Key::PageDown }, { "PrintScreen", Key::PrintScreen },
    } };
    for (const auto& [name, special] : names) {
        if (key == name)
            return special;
    }
    // F1 to F12.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int number = 0;
        for (char digit : key.substr(1)) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= 12)
            return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
    }
    return std::nullopt;
}

// "KeyA" … "KeyZ": the letter at that place of a US keyboard.
std::optional<std::uint8_t> letterAt(std::string_view code)
{
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<std::uint8_t>(code[3]);
    return std::nullopt;
}

// The letter of the layout, as the window host takes it, or else the one at the key's place.
std::optional<std::uint8_t> letterOf(const PageKey& key)
{
    if (key.text >= 'a' && key.text <= 'z')
        return static_cast<std::uint8_t>(key.text - 'a' + 'A');
    if (key.text >= 'A' && key.text <= 'Z')
        return static_cast<std::uint8_t>(key.text);
    return letterAt(key.code);
}

// The digit row by place, so that layouts with other characters on it still have Alt+1.
std::optional<std::uint8_t> digitRowOf(std::string_view code)
{
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<std::uint8_t>(code[5]);
    return std::nullopt;
}

void deliverKey(console::HostEvents& events, Key key, std::uint8_t modifiers, std::uint8_t code = 0)
{
    events.keyPress(KeyEvent::ofKey(key, modifiers, code));
}

void deliverCharacter(console::HostEvents& events, std::uint8_t character)
{
    events.keyPress(KeyEvent::ofCharacter(character));
}

// Alt with any key: a special key, never a character.
void deliverAltKey(const PageKey& key, std::uint8_t modifiers, console::HostEvents& events)
{
    if (auto letter = letterOf(key))
        return deliverKey(events, Key::Letter, modifiers, *letter);
    if (auto digit = digitRowOf(key.code))
        return deliverKey(events, Key::Digit, modifiers, *digit);
    if (key.code == "Minus")
        return deliverKey(events, Key::Minus, modifiers);
    if (key.code == "Equal")
        return deliverKey(events, Key::Equals, modifiers);
    if (auto special = specialKeyOf(key.key))
        return deliverKey(events, *special, modifiers);
    if (key.key == "Tab")
        return deliverKey(events, Key::Tab, modifiers);
    deliverKey(events, Key::Other, modifiers);
}

// The control characters of the PC keyboard, by the key's place where the key cap varies between
// layouts (the brackets and the backslash).
std::optional<std::uint8_t> controlCharacterOf(const PageKey& key)
{
    if (auto letter = letterOf(key))
        return static_cast<std::uint8_t>(*letter - 'A' + 1);
    if (key.code == "BracketLeft")
        return 27;
    if (key.code == "Backslash")
        return 28;
    if (key.code == "BracketRight")
        return 29;
    if (key.code == "Digit6")
        return 30;
    if (key.code == "Minus")
        return 31;
    if (key.key == "Enter")
        return 10;
    if (key.key == "Backspace")
        return 127;
    if (key.code == "Space")
        return ' ';
    if (key.key == "Escape")
        return 27;
    return std::nullopt;
}

void deliverCtrlKey(const PageKey& key, std::uint8_t modifiers, console::HostEvents& events)
{
    if (auto special = specialKeyOf(key.key))
        return deliverKey(events, *special, modifiers);
    if (key.key == "Tab")
        return deliverKey(events, Key::Tab, modifiers);
    if (auto character = controlCharacterOf(key))
        return deliverCharacter(events, *character);
    if (auto digit = digitRowOf(key.code))
        return deliverKey(events, Key::Digit, modifiers, *digit);
    // Ctrl with a key that the PC keyboard gives nothing for: still a press that ends a wait.
    events.modifierPress();
}

std::optional<std::uint8_t> plainCharacterOf(std::string_view key)
{
    if (key == "Enter")
        return 13;
    if (key == "Backspace")
        return 8;
    if (key == "Tab")
        return 9;
    if (key == "Escape")
        return 27;
    return std::nullopt;
}

bool isPause(const PageKey& key)
{
    // Ctrl+Pause is Ctrl+Break, which some systems name Cancel.
    return key.code == "Pause" || key.key == "Pause" || key.key == "Cancel";
}

} // namespace

void deliverPageKey(const PageKey& key, console::HostEvents& events)
{
    std::uint8_t modifiers = 0;
    if (key.shift)
        modifiers |= console::Shift;
    if (key.ctrl)
        modifiers |= console::Ctrl;
    if (key.alt)
        modifiers |= console::Alt;

    if (isPause(key))
        return key.ctrl ? events.breakRequest() : events.pauseRequest();
    if (key.ctrl && (key.key == "ScrollLock" || key.code == "ScrollLock"))
        return events.breakRequest();
    if (key.ctrl && (key.key == "NumLock" || key.code == "NumLock"))
        return events.pauseRequest();
    if (isModifierOrLock(key.key))
        return events.modifierPress();
    if (key.alt)
        return deliverAltKey(key, modifiers, events);
    if (key.ctrl)
        return deliverCtrlKey(key, modifiers, events);
    if (auto special = specialKeyOf(key.key))
        return deliverKey(events, *special, modifiers);
    if (key.key == "Tab" && key.shift)
        return deliverKey(events, Key::Tab, modifiers);
    if (auto character = plainCharacterOf(key.key))
        return deliverCharacter(events, *character);
    if (key.text < 0x20 || key.text == 0x7F)
        return; // a dead key, or one the page cannot name: nothing to deliver
    if (auto character = console::cp437Of(key.text))
        deliverCharacter(events, *character);
}

} // namespace host
