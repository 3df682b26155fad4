// The window's keyboard translation: SDL key-down and text events in, key reports out.

#include "host/window/SdlKeys.h"
#include "tests/support/KeyReports.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using console::Key;
using console::KeyEvent;
using host::SdlKeys;

using Report = host::KeyReport;
using host::character;
using host::RecordingEvents;
using host::special;
const Report modifier { Report::Kind::Modifier, {} };
const Report breakKey { Report::Kind::Break, {} };
const Report pauseKey { Report::Kind::Pause, {} };

SDL_Keysym keysym(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    return { scancode, sym, mod, 0 };
}

// One press as SDL reports it: the key going down, the text it types if any, the key going up.
struct Press {
    std::string name;
    SDL_Keysym key;
    const char* text;
    std::vector<Report> expected;
    bool togglesFullscreen = false;
};

void PrintTo(const Press& press, std::ostream* out) { *out << press.name; }

class SdlKeysPress : public testing::TestWithParam<Press> { };

TEST_P(SdlKeysPress, DeliversWhatThePcKeyboardWould)
{
    const Press& press = GetParam();
    SdlKeys keys;
    RecordingEvents events;
    const auto command = keys.keyDown(press.key, false, events);
    if (press.text)
        keys.textInput(press.text, events);
    keys.keyUp(press.key, events);
    EXPECT_EQ(events.reports, press.expected);
    EXPECT_EQ(command == SdlKeys::WindowCommand::ToggleFullscreen, press.togglesFullscreen);
}

const Uint16 shift = KMOD_LSHIFT;
const Uint16 ctrl = KMOD_LCTRL;
const Uint16 alt = KMOD_LALT;
const Uint16 altGr = KMOD_RALT;

INSTANTIATE_TEST_SUITE_P(Presses, SdlKeysPress,
    testing::Values(
        Press { "letter", keysym(SDL_SCANCODE_A, SDLK_a), "a", { character('a') } },
        Press { "shifted letter", keysym(SDL_SCANCODE_A, SDLK_a, shift), "A", { character('A') } },
        Press { "German umlaut key", keysym(SDL_SCANCODE_LEFTBRACKET, 0xFC), "\xC3\xBC", { character(0x81) } },
        Press { "AltGr gives its character", keysym(SDL_SCANCODE_Q, SDLK_q, altGr), "@", { character('@') } },
        Press { "character outside code page 437", keysym(SDL_SCANCODE_E, SDLK_e, altGr), "\xE2\x82\xAC", {} },
        Press { "Alt with a letter is no character", keysym(SDL_SCANCODE_A, SDLK_a, alt), "a",
            { special(Key::Letter, console::Alt, 'A') } },
        Press { "Alt with a digit, by position", keysym(SDL_SCANCODE_1, '&', alt), "&",
            { special(Key::Digit, console::Alt, '1') } },
        Press { "Alt with minus", keysym(SDL_SCANCODE_MINUS, SDLK_MINUS, alt), "-", { special(Key::Minus, console::Alt) } },
        Press { "Alt with equals", keysym(SDL_SCANCODE_EQUALS, SDLK_EQUALS, alt), "=", { special(Key::Equals, console::Alt) } },
        Press { "Ctrl with a letter", keysym(SDL_SCANCODE_C, SDLK_c, ctrl), nullptr, { character(3) } },
        Press { "Ctrl with a shifted letter", keysym(SDL_SCANCODE_U, SDLK_u, ctrl | shift), nullptr, { character(21) } },
        Press { "Ctrl with left bracket", keysym(SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl), nullptr, { character(27) } },
        Press { "Ctrl with backslash", keysym(SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, ctrl), nullptr, { character(28) } },
        Press { "Ctrl with right bracket on a German layout", keysym(SDL_SCANCODE_RIGHTBRACKET, '+', ctrl), "+", { character(29) } },
        Press { "Ctrl with 2", keysym(SDL_SCANCODE_2, SDLK_2, ctrl), nullptr, { special(Key::Digit, console::Ctrl, '2') } },
        Press { "Ctrl with 6", keysym(SDL_SCANCODE_6, SDLK_6, ctrl), nullptr, { character(30) } },
        Press { "Ctrl with minus", keysym(SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl), nullptr, { character(31) } },
        Press { "Ctrl with a key that gives nothing", keysym(SDL_SCANCODE_COMMA, SDLK_COMMA, ctrl), ",", { modifier } },
        Press { "Enter", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), nullptr, { character(13) } },
        Press { "keypad Enter", keysym(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER), nullptr, { character(13) } },
        Press { "Backspace", keysym(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE), nullptr, { character(8) } },
        Press { "Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB), nullptr, { character(9) } },
        Press { "Shift+Tab", keysym(SDL_SCANCODE_TAB, SDLK_TAB, shift), nullptr, { special(Key::Tab, console::Shift) } },
        Press { "Esc", keysym(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), nullptr, { character(27) } },
        Press { "Delete", keysym(SDL_SCANCODE_DELETE, SDLK_DELETE), nullptr, { special(Key::Delete) } },
        Press { "Ctrl+Left", keysym(SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl), nullptr, { special(Key::Left, console::Ctrl) } },
        Press { "Ctrl+End", keysym(SDL_SCANCODE_END, SDLK_END, ctrl), nullptr, { special(Key::End, console::Ctrl) } },
        Press { "Shift+F12", keysym(SDL_SCANCODE_F12, SDLK_F12, shift), nullptr, { special(Key::F12, console::Shift) } },
        Press { "keypad 8 without Num Lock", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8), nullptr, { special(Key::Up) } },
        Press { "keypad 8 with Num Lock", keysym(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), "8", { character('8') } },
        Press { "Shift alone", keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift), nullptr, { modifier } },
        Press { "Caps Lock alone", keysym(SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK), nullptr, { modifier } },
        Press { "AltGr alone", keysym(SDL_SCANCODE_RALT, SDLK_MODE), nullptr, { modifier } },
        Press { "Alt alone, once it is let go", keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt), nullptr, { modifier } },
        Press { "Ctrl+Pause is the break", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl), nullptr, { breakKey } },
        Press { "Ctrl+Scroll Lock is the break", keysym(SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, ctrl), nullptr, { breakKey } },
        Press { "Pause alone is the pause", keysym(SDL_SCANCODE_PAUSE, SDLK_PAUSE), nullptr, { pauseKey } },
        Press { "Ctrl+Num Lock is the pause", keysym(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, ctrl), nullptr, { pauseKey } },
        Press { "Alt+Enter belongs to the window", keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt), nullptr, {}, true },
        Press { "F11 belongs to the window", keysym(SDL_SCANCODE_F11, SDLK_F11), nullptr, {}, true }),
    [](const testing::TestParamInfo<Press>& testCase) {
        std::string name;
        for (char c : testCase.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Text with no key-down of its own (an input method, a key remapped for the moment) is kept,
// also while a modifier that delivered nothing is still held.
TEST(SdlKeys, TextWithoutItsOwnKeyDownIsKept)
{
    SdlKeys keys;
    RecordingEvents events;
    keys.keyDown(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, shift), false, events);
    keys.textInput("\xC3\xBC", events);
    keys.keyUp(keysym(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), events);
    keys.keyDown(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), false, events);
    keys.keyUp(keysym(SDL_SCANCODE_RETURN, SDLK_RETURN), events);
    keys.textInput("\xC3\x9F", events);
    EXPECT_EQ(events.reports, (std::vector<Report> { modifier, character(0x81), character(13), character(0xE1) }));
}

// A held key repeats: every repetition is one more press.
TEST(SdlKeys, RepeatedAltLetterIsOneSpecialKeyEachTime)
{
    SdlKeys keys;
    RecordingEvents events;
    for (int press = 0; press < 3; ++press) {
        keys.keyDown(keysym(SDL_SCANCODE_X, SDLK_x, alt), press > 0, events);
        keys.textInput("x", events);
    }
    keys.keyUp(keysym(SDL_SCANCODE_X, SDLK_x, alt), events);
    const Report altX = special(Key::Letter, console::Alt, 'X');
    EXPECT_EQ(events.reports, (std::vector<Report> { altX, altX, altX }));
}

TEST(SdlKeys, FullscreenDoesNotToggleOnRepeat)
{
    SdlKeys keys;
    RecordingEvents events;
    EXPECT_EQ(keys.keyDown(keysym(SDL_SCANCODE_F11, SDLK_F11), true, events), SdlKeys::WindowCommand::None);
    EXPECT_TRUE(events.reports.empty());
}

// Alt+Enter as the keyboard sends it: Alt down, Enter down and up, Alt up. The window takes it
// whole; not even the Alt is a press for the game, which would end a wait for a key.
TEST(SdlKeys, AltOfAltEnterIsNoModifierPress)
{
    SdlKeys keys;
    RecordingEvents events;
    const SDL_Keysym altKey = keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt);
    const SDL_Keysym enter = keysym(SDL_SCANCODE_RETURN, SDLK_RETURN, alt);
    EXPECT_EQ(keys.keyDown(altKey, false, events), SdlKeys::WindowCommand::None);
    EXPECT_EQ(keys.keyDown(enter, false, events), SdlKeys::WindowCommand::ToggleFullscreen);
    keys.keyUp(enter, events);
    keys.keyUp(altKey, events);
    EXPECT_TRUE(events.reports.empty());
}

// Alt with another key is a modifier press first, as before a key that is not the window's.
TEST(SdlKeys, AltWithALetterIsAModifierPressThenTheSpecialKey)
{
    SdlKeys keys;
    RecordingEvents events;
    keys.keyDown(keysym(SDL_SCANCODE_LALT, SDLK_LALT, alt), false, events);
    keys.keyDown(keysym(SDL_SCANCODE_A, SDLK_a, alt), false, events);
    keys.textInput("a", events);
    keys.keyUp(keysym(SDL_SCANCODE_A, SDLK_a, alt), events);
    keys.keyUp(keysym(SDL_SCANCODE_LALT, SDLK_LALT), events);
    EXPECT_EQ(events.reports, (std::vector<Report> { modifier, special(Key::Letter, console::Alt, 'A') }));
}

} // namespace
