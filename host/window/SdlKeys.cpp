#include "host/window/SdlKeys.h"

#include "console/Cp437.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace host {

namespace {

using console::HostEvents;
using console::Key;
using console::KeyEvent;

std::uint8_t modifiersOf(Uint16 mod)
{
    std::uint8_t modifiers = 0;
    if (mod & KMOD_SHIFT)
        modifiers |= console::Shift;
    if (mod & KMOD_CTRL)
        modifiers |= console::Ctrl;
    if (mod & KMOD_LALT)
        modifiers |= console::Alt;
    return modifiers;
}

// Alt is the first key of Alt+Enter, which is the window's: its press counts for the game only
// once it is clear that no Enter came with it.
bool isAlt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }

bool isModifierOrLock(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT:
    case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
        return true;
    default:
        return false;
    }
}

std::optional<Key> specialKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_PRINTSCREEN: return Key::PrintScreen;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    return std::nullopt;
}

// The keypad's second meaning, when Num Lock is off (or Shift turns it around).
std::optional<Key> keypadKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_KP_8: return Key::Up;
    case SDLK_KP_2: return Key::Down;
    case SDLK_KP_4: return Key::Left;
    case SDLK_KP_6: return Key::Right;
    case SDLK_KP_7: return Key::Home;
    case SDLK_KP_1: return Key::End;
    case SDLK_KP_9: return Key::PageUp;
    case SDLK_KP_3: return Key::PageDown;
    case SDLK_KP_0: return Key::Insert;
    case SDLK_KP_PERIOD: return Key::Delete;
    default: return std::nullopt;
    }
}

// The digit row by position, so that layouts with other characters on it still have Alt+1.
std::optional<std::uint8_t> digitRowOf(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<std::uint8_t>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return std::nullopt;
}

std::optional<std::uint8_t> letterOf(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<std::uint8_t>('A' + (sym - SDLK_a));
    return std::nullopt;
}

bool isEnter(SDL_Keycode sym) { return sym == SDLK_RETURN || sym == SDLK_KP_ENTER; }

void deliverKey(HostEvents& events, Key key, std::uint8_t modifiers, std::uint8_t code = 0)
{
    events.keyPress(KeyEvent::ofKey(key, modifiers, code));
}

void deliverCharacter(HostEvents& events, std::uint8_t character)
{
    events.keyPress(KeyEvent::ofCharacter(character));
}

// Alt with any key: a special key, never a character.
void deliverAltKey(const SDL_Keysym& key, std::uint8_t modifiers, HostEvents& events)
{
    if (auto letter = letterOf(key.sym))
        return deliverKey(events, Key::Letter, modifiers, *letter);
    if (auto digit = digitRowOf(key.scancode))
        return deliverKey(events, Key::Digit, modifiers, *digit);
    if (key.scancode == SDL_SCANCODE_MINUS)
        return deliverKey(events, Key::Minus, modifiers);
    if (key.scancode == SDL_SCANCODE_EQUALS)
        return deliverKey(events, Key::Equals, modifiers);
    if (auto special = specialKeyOf(key.sym))
        return deliverKey(events, *special, modifiers);
    if (key.sym == SDLK_TAB)
        return deliverKey(events, Key::Tab, modifiers);
    deliverKey(events, Key::Other, modifiers);
}

// The control characters of the PC keyboard, by the key's position where the key cap varies
// between layouts (the brackets and the backslash).
std::optional<std::uint8_t> controlCharacterOf(const SDL_Keysym& key)
{
    if (auto letter = letterOf(key.sym))
        return static_cast<std::uint8_t>(*letter - 'A' + 1);
    if (key.sym == SDLK_LEFTBRACKET || key.scancode == SDL_SCANCODE_LEFTBRACKET)
        return 27;
    if (key.sym == SDLK_BACKSLASH || key.scancode == SDL_SCANCODE_BACKSLASH)
        return 28;
    if (key.sym == SDLK_RIGHTBRACKET || key.scancode == SDL_SCANCODE_RIGHTBRACKET)
        return 29;
    if (key.scancode == SDL_SCANCODE_6)
        return 30;
    if (key.scancode == SDL_SCANCODE_MINUS)
        return 31;
    if (isEnter(key.sym))
        return 10;
    if (key.sym == SDLK_BACKSPACE)
        return 127;
    if (key.sym == SDLK_SPACE)
        return ' ';
    if (key.sym == SDLK_ESCAPE)
        return 27;
    return std::nullopt;
}

void deliverCtrlKey(const SDL_Keysym& key, std::uint8_t modifiers, HostEvents& events)
{
    if (auto special = specialKeyOf(key.sym))
        return deliverKey(events, *special, modifiers);
    if (key.sym == SDLK_TAB)
        return deliverKey(events, Key::Tab, modifiers);
    if (auto character = controlCharacterOf(key))
        return deliverCharacter(events, *character);
    if (auto digit = digitRowOf(key.scancode))
        return deliverKey(events, Key::Digit, modifiers, *digit);
    // Ctrl with a key that the PC keyboard gives nothing for: still a press that ends a wait.
    events.modifierPress();
}

std::optional<std::uint8_t> plainCharacterOf(SDL_Keycode sym)
{
    if (isEnter(sym))
        return 13;
    switch (sym) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_ESCAPE: return 27;
    default: return std::nullopt;
    }
}

} // namespace

SdlKeys::WindowCommand SdlKeys::keyDown(const SDL_Keysym& key, bool repeat, HostEvents& events)
{
    const bool fullscreenKey = key.sym == SDLK_F11 || (isEnter(key.sym) && (key.mod & KMOD_ALT));
    if (fullscreenKey) {
        m_textTaken = false;
        m_altPending = false;
        return repeat ? WindowCommand::None : WindowCommand::ToggleFullscreen;
    }
    if (isAlt(key.sym)) {
        m_textTaken = false;
        m_altPending = true;
        return WindowCommand::None;
    }
    deliverPendingAlt(events);
    m_textTaken = deliverKeyDown(key, events);
    return WindowCommand::None;
}

void SdlKeys::keyUp(const SDL_Keysym& key, HostEvents& events)
{
    m_textTaken = false;
    if (isAlt(key.sym))
        deliverPendingAlt(events);
}

void SdlKeys::deliverPendingAlt(HostEvents& events)
{
    if (!m_altPending)
        return;
    m_altPending = false;
    events.modifierPress();
}

bool SdlKeys::deliverKeyDown(const SDL_Keysym& key, HostEvents& events)
{
    const std::uint8_t modifiers = modifiersOf(key.mod);
    const bool ctrl = (modifiers & console::Ctrl) != 0;

    // Keys without text of their own.
    if (key.sym == SDLK_PAUSE || key.scancode == SDL_SCANCODE_PAUSE) {
        ctrl ? events.breakRequest() : events.pauseRequest();
        return false;
    }
    if (ctrl && key.sym == SDLK_SCROLLLOCK) {
        events.breakRequest();
        return false;
    }
    if (ctrl && key.sym == SDLK_NUMLOCKCLEAR) {
        events.pauseRequest();
        return false;
    }
    if (isModifierOrLock(key.sym)) {
        events.modifierPress();
        return false;
    }
    if (modifiers & console::Alt) {
        deliverAltKey(key, modifiers, events);
        return true;
    }
    if (ctrl) {
        deliverCtrlKey(key, modifiers, events);
        return true;
    }
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    const bool shift = (modifiers & console::Shift) != 0;
    if (auto keypad = keypadKeyOf(key.sym); keypad && numLock == shift) {
        deliverKey(events, *keypad, 0);
        return true;
    }
    if (auto special = specialKeyOf(key.sym)) {
        deliverKey(events, *special, modifiers);
        return true;
    }
    if (key.sym == SDLK_TAB && shift) {
        deliverKey(events, Key::Tab, modifiers);
        return true;
    }
    if (auto character = plainCharacterOf(key.sym)) {
        deliverCharacter(events, *character);
        return true;
    }
    // A key with text: its character comes with the text event.
    return false;
}

void SdlKeys::textInput(const char* utf8, HostEvents& events)
{
    if (m_textTaken) {
        m_textTaken = false;
        return;
    }
    // Malformed bytes are skipped.
    for (std::string_view text(utf8); !text.empty();) {
        const console::Utf8Character decoded = console::decodeUtf8(text);
        if (decoded.status != console::Utf8Character::Status::Decoded) {
            text.remove_prefix(std::max<std::size_t>(decoded.length, 1));
            continue;
        }
        text.remove_prefix(decoded.length);
        if (decoded.character < 0x20 || decoded.character == 0x7F)
            continue;
        if (auto character = console::cp437Of(decoded.character))
            deliverCharacter(events, *character);
    }
}

} // namespace host
