// The window's keyboard: which PC key an SDL key-down names, and how the text events of the
// same presses are kept or swallowed.

#include "host/window/SdlKeys.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EventPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using console::InputEvent;
using console::Key;
using console::PcKey;
using console::PcKeyPress;
using host::SdlKeys;

// Builds the part of an SDL key event that the tests need. The scancode is the key's place on the
// keyboard and sym is what the layout puts there, so a row can let the two disagree.
SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    return { scancode, sym, mod, 0 };
}

const Uint16 shift = KMOD_LSHIFT;
const Uint16 ctrl = KMOD_LCTRL;
const Uint16 alt = KMOD_LALT;
// SDL has separate bits for the left and right Alt. The right one is AltGr, which types characters
// on many layouts and so must not count as Alt.
const Uint16 altGr = KMOD_RALT;

struct KeyCase {
    std::string name;
    SDL_Keysym key;
    PcKeyPress names;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class SdlKeyTest : public testing::TestWithParam<KeyCase> { };

TEST_P(SdlKeyTest, KeyDownNamesThisPcKey)
{
    // Compares the key together with its modifiers, so a modifier that should have been dropped,
    // like AltGr, fails the row too.
    EXPECT_EQ(host::pcKeyOf(GetParam().key), GetParam().names);
}

// Letters follow the layout: the key at Y's place that means z is PcKey::Z. Digits go by place, so
// '&' on the 1 key is still Digit1. A bracket counts both where the layout has it and at its own
// place. On the keypad, Num Lock and Shift cancel each other: with one of them the 8 types its
// digit, with both it is Up, and the Shift is not passed on.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyTest,
    testing::Values(
        KeyCase { "letter", keysym(SDL_SCANCODE_A, SDLK_a), { PcKey::A } },
        KeyCase { "shifted letter", keysym(SDL_SCANCODE_A, SDLK_a, shift), { PcKey::A, console::Shift } },
        KeyCase { "a letter by the layout", keysym(SDL_SCANCODE_Y, SDLK_z, ctrl), { PcKey::Z, console::Ctrl } },
        KeyCase { "AltGr is no Alt", keysym(SDL_SCANCODE_Q, SDLK_q, altGr), { PcKey::Q } },
        KeyCase { "Ctrl, Shift and Alt", keysym(SDL_SCANCODE_A, SDLK_a, ctrl | shift | alt),
            { PcKey::A, console::Ctrl | console::Shift | console::Alt } },
        KeyCase { "the digit row by place", keysym(SDL_SCANCODE_1, '&', alt), { PcKey::Digit1, console::Alt } },
        KeyCase { "minus by place", keysym(SDL_SCANCODE_MINUS, 0xDF), { PcKey::Minus } },
        KeyCase { "equals by place", keysym(SDL_SCANCODE_EQUALS, SDLK_EQUALS), { PcKey::Equals } },
        KeyCase { "German umlaut key is the left bracket's place", keysym(SDL_SCANCODE_LEFTBRACKET, 0xFC),
            { PcKey::LeftBracket } },
        KeyCase { "backslash", keysym(SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH), { PcKey::Backslash } },
        KeyCase { "right bracket on a German layout", keysym(SDL_SCANCODE_RIGHTBRACKET, '+', ctrl),
            { PcKey::RightBracket, console::Ctrl } },
        KeyCase { "a bracket where the layout has it", keysym(SDL_SCANCODE_MINUS, SDLK_LEFTBRACKET), { PcKey::LeftBracket } },
        KeyCase { "a sign", keysym(SDL_SCANCODE_COMMA, SDLK_COMMA, ctrl), { PcKey::Other, console::Ctrl } },
        KeyCase { "space", keysym(SDL_SCANCODE_SPACE, SDLK_SPACE), { PcKey::Space } },
        KeyCase { "Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), { PcKey::Enter } },
        KeyCase { "keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), { PcKey::Enter } },
        KeyCase { "Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), { PcKey::Backspace } },
        KeyCase { "Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, shift), { PcKey::Tab, console::Shift } },
        KeyCase { "Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), { PcKey::Escape } },
        KeyCase { "Delete", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), { PcKey::Delete } },
        KeyCase { "Ctrl+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl), { PcKey::Left, console::Ctrl } },
        KeyCase { "Print Screen", keysym(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN), { PcKey::PrintScreen } },
        KeyCase { "Shift+F12", keysym(SDL_SCANCODE_F12, SDLK_F12, shift), { PcKey::F12, console::Shift } },
        KeyCase { "keypad 8 without Num Lock", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), { PcKey::Up } },
        KeyCase { "keypad 8 with Num Lock types its digit", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), { PcKey::Other } },
        KeyCase { "Shift turns Num Lock around", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM | shift), { PcKey::Up } },
        KeyCase { "Ctrl with the keypad's Left", keysym(SDL_SCANCODE_KP_4, SDLK_KP_4, ctrl), { PcKey::Left, console::Ctrl } },
        KeyCase { "keypad Del", keysym(SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD), { PcKey::Delete } },
        KeyCase { "Shift alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift), { PcKey::Modifier, console::Shift } },
        KeyCase { "AltGr alone", keysym(SDL_SCANCODE_RALT, SDLK_MODE), { PcKey::Modifier } },
        KeyCase { "Windows key alone", keysym(SDL_SCANCODE_LGUI, SDLK_LGUI), { PcKey::Modifier } },
        KeyCase { "Caps Lock", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), { PcKey::CapsLock } },
        KeyCase { "Ctrl+Num Lock", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, ctrl), { PcKey::NumLock, console::Ctrl } },
        KeyCase { "Ctrl+Scroll Lock", keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, ctrl),
            { PcKey::ScrollLock, console::Ctrl } },
        KeyCase { "Pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), { PcKey::Pause } },
        KeyCase { "Pause by its place", keysym(SDL_SCANCODE_PAUSE, SDLK_UNKNOWN, ctrl),
            { PcKey::Pause, console::Ctrl } }),
    testsupport::CaseNamed());

// One press as SDL reports it: the key going down, the text it types if any, the key going up.
struct Press {
    std::string name;
    SDL_Keysym key;
    // Null if SDL sends no text event for this press.
    const char* text;
    // In order of arrival; empty if the console must not hear of the press at all.
    std::vector<InputEvent> expected;
    bool togglesFullscreen = false;
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

class SdlKeysPress : public testing::TestWithParam<Press> { };

TEST_P(SdlKeysPress, DeliversTheKeyOrItsTextOnce)
{
    const Press& press = GetParam();
    SdlKeys keys;
    console::HostEvents events;
    const auto command = keys.keyDown(press.key, false, events);
    if (press.text)
        keys.textInput(press.text, events);
    keys.keyUp(press.key, events);
    EXPECT_EQ(events, press.expected);
    EXPECT_EQ(command == SdlKeys::WindowCommand::ToggleFullscreen, press.togglesFullscreen);
}

InputEvent character(std::uint8_t code) { return InputEvent::character(code); }

// A press delivers either its key event or its text. For a plain letter the key-down gives nothing
// and the text gives the character, here with ü as the bytes C3 BC becoming 0x81. For Alt+A and
// Ctrl+comma the key-down has already delivered an event, so the text that follows is swallowed. €
// has no place in code page 437 and leaves nothing.
INSTANTIATE_TEST_SUITE_P(Presses, SdlKeysPress,
    testing::Values(
        Press { "a letter types its text", keysym(SDL_SCANCODE_A, SDLK_a), "a", { character('a') } },
        Press { "German umlaut key", keysym(SDL_SCANCODE_LEFTBRACKET, 0xFC), "\xC3\xBC", { character(0x81) } },
        Press { "character outside code page 437", keysym(SDL_SCANCODE_E, SDLK_e, altGr), "\xE2\x82\xAC", {} },
        Press { "Alt with a letter is no character", keysym(SDL_SCANCODE_A, SDLK_a, alt), "a",
            { InputEvent::specialKey(Key::Letter, console::Alt, 'A') } },
        Press { "Ctrl with a key that gives nothing", keysym(SDL_SCANCODE_COMMA, SDLK_COMMA, ctrl), ",",
            { InputEvent::modifierPress() } },
        Press { "Ctrl+Pause is the break", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl), nullptr, { InputEvent::breakRequest() } },
        Press { "Alt alone, once it is let go", keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt), nullptr,
            { InputEvent::modifierPress() } },
        Press { "Alt+Enter belongs to the window", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt), nullptr, {}, true },
        Press { "F11 belongs to the window", keysym(SDL_SCANCODE_F11, SDLK_F11), nullptr, {}, true }),
    testsupport::CaseNamed());

// Text with no key-down of its own (an input method, a key remapped for the moment) is kept,
// also while a modifier that delivered nothing but its press is still held.
TEST(SdlKeys, TextWithoutItsOwnKeyDownIsKept)
{
    SdlKeys keys;
    console::HostEvents events;
    keys.keyDown(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift), false, events);
    keys.textInput("\xC3\xBC", events);
    keys.keyUp(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), events);
    keys.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), false, events);
    keys.keyUp(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), events);
    keys.textInput("\xC3\x9F", events);
    EXPECT_EQ(events,
        (std::vector<InputEvent> { InputEvent::modifierPress(), character(0x81), character(13), character(0xE1) }));
}

// A held key repeats: every repetition is one more press.
TEST(SdlKeys, RepeatedAltLetterIsOneSpecialKeyEachTime)
{
    SdlKeys keys;
    console::HostEvents events;
    for (int press = 0; press < 3; ++press) {
        keys.keyDown(keysym(SDL_SCANCODE_X, SDLK_x, alt), press > 0, events);
        keys.textInput("x", events);
    }
    keys.keyUp(keysym(SDL_SCANCODE_X, SDLK_x, alt), events);
    const InputEvent altX = InputEvent::specialKey(Key::Letter, console::Alt, 'X');
    EXPECT_EQ(events, (std::vector<InputEvent> { altX, altX, altX }));
}

// F12 alone keeps the screen and gives the game nothing, once for a held key. With a modifier
// it stays the game's key (Shift+F12 in the table above).
TEST(SdlKeys, F12KeepsTheScreen)
{
    SdlKeys keys;
    console::HostEvents events;
    const SDL_Keysym f12 = keysym(SDL_SCANCODE_F12, SDLK_F12);
    EXPECT_EQ(keys.keyDown(f12, false, events), SdlKeys::WindowCommand::KeepScreen);
    EXPECT_EQ(keys.keyDown(f12, true, events), SdlKeys::WindowCommand::None);
    keys.keyUp(f12, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(keys.keyDown(keysym(SDL_SCANCODE_F12, SDLK_F12, ctrl), false, events), SdlKeys::WindowCommand::None);
    EXPECT_EQ(events, (std::vector<InputEvent> { InputEvent::specialKey(Key::F12, console::Ctrl) }));
}

TEST(SdlKeys, FullscreenDoesNotToggleOnRepeat)
{
    SdlKeys keys;
    console::HostEvents events;
    EXPECT_EQ(keys.keyDown(keysym(SDL_SCANCODE_F11, SDLK_F11), true, events), SdlKeys::WindowCommand::None);
    EXPECT_TRUE(events.empty());
}

// Alt+Enter as the keyboard sends it: Alt down, Enter down and up, Alt up. The window takes it
// whole; not even the Alt is a press for the game, which would end a wait for a key.
TEST(SdlKeys, AltOfAltEnterIsNoModifierPress)
{
    SdlKeys keys;
    console::HostEvents events;
    const SDL_Keysym altKey = keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt);
    const SDL_Keysym enter = keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt);
    EXPECT_EQ(keys.keyDown(altKey, false, events), SdlKeys::WindowCommand::None);
    EXPECT_EQ(keys.keyDown(enter, false, events), SdlKeys::WindowCommand::ToggleFullscreen);
    keys.keyUp(enter, events);
    keys.keyUp(altKey, events);
    EXPECT_TRUE(events.empty());
}

// Alt with another key is a modifier press first, as before a key that is not the window's.
TEST(SdlKeys, AltWithALetterIsAModifierPressThenTheSpecialKey)
{
    SdlKeys keys;
    console::HostEvents events;
    keys.keyDown(keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt), false, events);
    keys.keyDown(keysym(SDL_SCANCODE_A, SDLK_a, alt), false, events);
    keys.textInput("a", events);
    keys.keyUp(keysym(SDL_SCANCODE_A, SDLK_a, alt), events);
    keys.keyUp(keysym(SDL_SCANCODE_LALT, SDLK_LALT), events);
    EXPECT_EQ(events,
        (std::vector<InputEvent> { InputEvent::modifierPress(), InputEvent::specialKey(Key::Letter, console::Alt, 'A') }));
}

} // namespace
