#include "host/window/SdlKeys.h"

#include "console/Utf8.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace host {

namespace {

using console::PcKey;
using console::PcKeyPress;

// Only the left Alt counts as Alt. The right one is AltGr on many layouts, where it selects
// characters. Shift and Ctrl count on either side.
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

std::optional<PcKey> letterOf(SDL_Keycode sym)
{
    // SDL's letter codes are the lowercase ASCII letters in sequence, so SDLK_c is 2 past SDLK_a
    // and gives C.
    if (sym >= SDLK_a && sym <= SDLK_z)
        return console::letterKey(static_cast<char>('A' + (sym - SDLK_a)));
    return std::nullopt;
}

std::optional<PcKey> namedKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_UP: return PcKey::Up;
    case SDLK_DOWN: return PcKey::Down;
    case SDLK_LEFT: return PcKey::Left;
    case SDLK_RIGHT: return PcKey::Right;
    case SDLK_HOME: return PcKey::Home;
    case SDLK_END: return PcKey::End;
    case SDLK_INSERT: return PcKey::Insert;
    case SDLK_DELETE: return PcKey::Delete;
    case SDLK_PAGEUP: return PcKey::PageUp;
    case SDLK_PAGEDOWN: return PcKey::PageDown;
    case SDLK_PRINTSCREEN: return PcKey::PrintScreen;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return PcKey::Enter;
    case SDLK_BACKSPACE: return PcKey::Backspace;
    case SDLK_TAB: return PcKey::Tab;
    case SDLK_ESCAPE: return PcKey::Escape;
    case SDLK_SPACE: return PcKey::Space;
    case SDLK_PAUSE: return PcKey::Pause;
    case SDLK_CAPSLOCK: return PcKey::CapsLock;
    case SDLK_NUMLOCKCLEAR: return PcKey::NumLock;
    case SDLK_SCROLLLOCK: return PcKey::ScrollLock;
    // The right Alt is a modifier key here when pressed itself, although modifiersOf does not
    // report it as held.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
        return PcKey::Modifier;
    default:
        break;
    }
    // F1 to F12 have consecutive codes: SDLK_F5 lies 4 past SDLK_F1 and gives 5.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return console::functionKey(1 + (sym - SDLK_F1));
    return std::nullopt;
}

// The keypad's second meaning, when Num Lock is off (or Shift turns it around).
std::optional<PcKey> keypadKeyOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_KP_8: return PcKey::Up;
    case SDLK_KP_2: return PcKey::Down;
    case SDLK_KP_4: return PcKey::Left;
    case SDLK_KP_6: return PcKey::Right;
    case SDLK_KP_7: return PcKey::Home;
    case SDLK_KP_1: return PcKey::End;
    case SDLK_KP_9: return PcKey::PageUp;
    case SDLK_KP_3: return PcKey::PageDown;
    case SDLK_KP_0: return PcKey::Insert;
    case SDLK_KP_PERIOD: return PcKey::Delete;
    default: return std::nullopt;
    }
}

// Relies on SDL numbering the keypad from the divide key to the period without a gap. Keypad Enter
// lies in the range too, but keyOf has already named it by then.
bool isKeypadKey(SDL_Keycode sym) { return sym >= SDLK_KP_DIVIDE && sym <= SDLK_KP_PERIOD; }

// The brackets and the backslash where the layout has them, for Ctrl.
std::optional<PcKey> bracketOf(SDL_Keycode sym)
{
    switch (sym) {
    case SDLK_LEFTBRACKET: return PcKey::LeftBracket;
    case SDLK_BACKSLASH: return PcKey::Backslash;
    case SDLK_RIGHTBRACKET: return PcKey::RightBracket;
    default: return std::nullopt;
    }
}

// The keys whose caps vary between layouts, by their place on a US keyboard.
std::optional<PcKey> placeOf(SDL_Scancode scancode)
{
    // SDL places 0 after 9, so the range covers 1 to 9 and 0 needs its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return console::digitKey(static_cast<char>('1' + (scancode - SDL_SCANCODE_1)));
    switch (scancode) {
    case SDL_SCANCODE_0: return PcKey::Digit0;
    case SDL_SCANCODE_MINUS: return PcKey::Minus;
    case SDL_SCANCODE_EQUALS: return PcKey::Equals;
    case SDL_SCANCODE_LEFTBRACKET: return PcKey::LeftBracket;
    case SDL_SCANCODE_BACKSLASH: return PcKey::Backslash;
    case SDL_SCANCODE_RIGHTBRACKET: return PcKey::RightBracket;
    case SDL_SCANCODE_PAUSE: return PcKey::Pause;
    default: return std::nullopt;
    }
}

// The order decides between cap and place. A bracket on the layout's cap wins over the US key at
// that place, and only keys without a match by cap are judged by their scancode.
PcKey keyOf(const SDL_Keysym& key)
{
    if (auto letter = letterOf(key.sym))
        return *letter;
    if (auto named = namedKeyOf(key.sym))
        return *named;
    if (isKeypadKey(key.sym))
        return PcKey::Other;
    if (auto bracket = bracketOf(key.sym))
        return *bracket;
    if (auto place = placeOf(key.scancode))
        return *place;
    return PcKey::Other;
}

bool isAlt(SDL_Keycode sym) { return sym == SDLK_LALT || sym == SDLK_RALT; }

bool isFullscreenKey(const SDL_Keysym& key)
{
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    // Either Alt counts here, unlike in modifiersOf, and F11 counts with any modifiers.
    return key.sym == SDLK_F11 || (enter && (key.mod & KMOD_ALT));
}

bool isKeepScreenKey(const SDL_Keysym& key)
{
    return key.sym == SDLK_F12 && (key.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
}

// Whether a text event after the key-down can be this press's own: a modifier, a lock key or
// Pause types nothing, and text that follows one comes from elsewhere.
bool canType(PcKey key)
{
    switch (key) {
    case PcKey::Modifier:
    case PcKey::CapsLock:
    case PcKey::NumLock:
    case PcKey::ScrollLock:
    case PcKey::Pause:
        return false;
    default:
        return true;
    }
}

} // namespace

PcKeyPress pcKeyOf(const SDL_Keysym& key)
{
    const std::uint8_t modifiers = modifiersOf(key.mod);
    const bool numLock = (key.mod & KMOD_NUM) != 0;
    const bool shift = (modifiers & console::Shift) != 0;
    // Equal states select the second meaning: keypad 8 is Up with both off or both on. With Num
    // Lock alone it becomes Other, and its digit comes as text. Shift is removed because it has
    // only served to choose the meaning, so Up does not arrive as Shift+Up.
    if (auto keypad = keypadKeyOf(key.sym); keypad && numLock == shift)
        return { *keypad, static_cast<std::uint8_t>(modifiers & ~console::Shift) };
    return { keyOf(key), modifiers };
}

SdlKeys::WindowCommand SdlKeys::keyDown(const SDL_Keysym& key, bool repeat, console::HostEvents& events)
{
    if (isFullscreenKey(key)) {
        m_textTaken = false;
        m_pendingAlt.reset();
        return repeat ? WindowCommand::None : WindowCommand::ToggleFullscreen;
    }
    if (isKeepScreenKey(key)) {
        m_textTaken = false;
        m_pendingAlt.reset();
        return repeat ? WindowCommand::None : WindowCommand::KeepScreen;
    }
    if (isAlt(key.sym)) {
        m_textTaken = false;
        m_pendingAlt = pcKeyOf(key);
        return WindowCommand::None;
    }
    deliverPendingAlt(events);
    deliver(pcKeyOf(key), events);
    return WindowCommand::None;
}

void SdlKeys::keyUp(const SDL_Keysym& key, console::HostEvents& events)
{
    // A text that comes after a release is no longer taken for the text of the earlier press. An
    // Alt released alone is delivered now.
    m_textTaken = false;
    if (isAlt(key.sym))
        deliverPendingAlt(events);
}

void SdlKeys::deliver(const PcKeyPress& press, console::HostEvents& events)
{
    const std::optional<console::InputEvent> input = console::inputOf(press);
    if (input)
        events.push_back(*input);
    m_textTaken = input && canType(press.key);
}

void SdlKeys::deliverPendingAlt(console::HostEvents& events)
{
    if (!m_pendingAlt)
        return;
    const PcKeyPress press = *m_pendingAlt;
    m_pendingAlt.reset();
    deliver(press, events);
}

void SdlKeys::textInput(const char* utf8, console::HostEvents& events)
{
    if (m_textTaken) {
        m_textTaken = false;
        return;
    }
    // Malformed bytes are skipped.
    for (std::string_view text(utf8); !text.empty();) {
        const console::Utf8Character decoded = console::decodeUtf8(text);
        text.remove_prefix(std::max<std::size_t>(decoded.length, 1));
        if (decoded.status != console::Utf8Character::Status::Decoded)
            continue;
        if (auto character = console::typedCharacter(decoded.character))
            events.push_back(console::InputEvent::character(*character));
    }
}

} // namespace host
