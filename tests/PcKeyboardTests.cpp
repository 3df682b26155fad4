// The PC keyboard's meaning of every kind of key press, once for all hosts: a host's own tests
// check only which PC key its key codes name.

#include "console/PcKeyboard.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EventPrinting.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using console::Alt;
using console::Ctrl;
using console::InputEvent;
using console::Key;
using console::PcKey;
using console::Shift;

// One row of the tables below. The press is a key followed by the modifiers held with it, if any,
// as in { PcKey::U, Ctrl | Shift }.
struct PressCase {
    const char* name;
    console::PcKeyPress press;
    std::optional<InputEvent> gives; // none: the key's character is the text it types
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PressCase; without it a failing case would be shown as raw bytes.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

struct PcKeyboardTest : testing::TestWithParam<PressCase> { };

TEST_P(PcKeyboardTest, PressGivesWhatThePcKeyboardGives)
{
    // Both sides compare as optionals. An empty one equals only another empty one, so a row with
    // typesItsText fails as soon as the press yields an event of any kind.
    EXPECT_EQ(console::inputOf(GetParam().press), GetParam().gives);
}

InputEvent character(std::uint8_t code) { return InputEvent::character(code); }
// The code is the character a letter or digit key stands for, such as '2' for Ctrl+2. Keys like
// Up, F1 or Minus are told apart by Key alone and leave it 0.
InputEvent special(Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
{
    return InputEvent::specialKey(key, modifiers, code);
}
const InputEvent modifier = InputEvent::modifierPress();
const InputEvent breakRequest = InputEvent::breakRequest();
const InputEvent pauseRequest = InputEvent::pauseRequest();
// Makes PressCase::gives empty. Such a key must give no event here, because its text is turned
// into a character separately, by typedCharacter.
constexpr std::nullopt_t typesItsText = std::nullopt;

// Shift on a text key still gives nothing, since the capital arrives with the text. Enter and
// Escape keep their codes 13 and 27 under Shift, but Tab does not: alone it is character 9, with
// Shift a special key, as code 9 could not carry the Shift.
INSTANTIATE_TEST_SUITE_P(Alone, PcKeyboardTest,
    testing::Values(
        PressCase { "letter", { PcKey::A }, typesItsText },
        PressCase { "shiftedLetter", { PcKey::A, Shift }, typesItsText },
        PressCase { "digit", { PcKey::Digit5 }, typesItsText },
        PressCase { "bracket", { PcKey::LeftBracket }, typesItsText },
        PressCase { "space", { PcKey::Space }, typesItsText },
        PressCase { "sign", { PcKey::Other }, typesItsText },
        PressCase { "enter", { PcKey::Enter }, character(13) },
        PressCase { "shiftEnter", { PcKey::Enter, Shift }, character(13) },
        PressCase { "backspace", { PcKey::Backspace }, character(8) },
        PressCase { "tab", { PcKey::Tab }, character(9) },
        PressCase { "shiftTab", { PcKey::Tab, Shift }, special(Key::Tab, Shift) },
        PressCase { "escape", { PcKey::Escape }, character(27) },
        PressCase { "shiftEscape", { PcKey::Escape, Shift }, character(27) },
        PressCase { "up", { PcKey::Up }, special(Key::Up) },
        PressCase { "delete", { PcKey::Delete }, special(Key::Delete) },
        PressCase { "shiftInsert", { PcKey::Insert, Shift }, special(Key::Insert, Shift) },
        PressCase { "printScreen", { PcKey::PrintScreen }, special(Key::PrintScreen) },
        PressCase { "f1", { PcKey::F1 }, special(Key::F1) },
        PressCase { "shiftF12", { PcKey::F12, Shift }, special(Key::F12, Shift) }),
    testsupport::CaseNamed());

// A letter gives its place in the alphabet, with or without Shift: A is 1, U is 21, Z is 26. The
// codes 27 to 31 follow on [, \, ], 6 and minus. Digits 2 and 0 have no such code and become
// special keys. Enter changes from 13 to 10 and Backspace from 8 to 127.
INSTANTIATE_TEST_SUITE_P(WithCtrl, PcKeyboardTest,
    testing::Values(
        PressCase { "ctrlA", { PcKey::A, Ctrl }, character(1) },
        PressCase { "ctrlC", { PcKey::C, Ctrl }, character(3) },
        PressCase { "ctrlShiftU", { PcKey::U, Ctrl | Shift }, character(21) },
        PressCase { "ctrlZ", { PcKey::Z, Ctrl }, character(26) },
        PressCase { "ctrlLeftBracket", { PcKey::LeftBracket, Ctrl }, character(27) },
        PressCase { "ctrlBackslash", { PcKey::Backslash, Ctrl }, character(28) },
        PressCase { "ctrlRightBracket", { PcKey::RightBracket, Ctrl }, character(29) },
        PressCase { "ctrl6", { PcKey::Digit6, Ctrl }, character(30) },
        PressCase { "ctrlMinus", { PcKey::Minus, Ctrl }, character(31) },
        PressCase { "ctrlEnter", { PcKey::Enter, Ctrl }, character(10) },
        PressCase { "ctrlBackspace", { PcKey::Backspace, Ctrl }, character(127) },
        PressCase { "ctrlSpace", { PcKey::Space, Ctrl }, character(' ') },
        PressCase { "ctrlEscape", { PcKey::Escape, Ctrl }, character(27) },
        PressCase { "ctrl2", { PcKey::Digit2, Ctrl }, special(Key::Digit, Ctrl, '2') },
        PressCase { "ctrl0", { PcKey::Digit0, Ctrl }, special(Key::Digit, Ctrl, '0') },
        PressCase { "ctrlTab", { PcKey::Tab, Ctrl }, special(Key::Tab, Ctrl) },
        PressCase { "ctrlLeft", { PcKey::Left, Ctrl }, special(Key::Left, Ctrl) },
        PressCase { "ctrlEnd", { PcKey::End, Ctrl }, special(Key::End, Ctrl) },
        PressCase { "ctrlF5", { PcKey::F5, Ctrl }, special(Key::F5, Ctrl) },
        // Still a press that ends a wait for a key.
        PressCase { "ctrlEquals", { PcKey::Equals, Ctrl }, modifier },
        PressCase { "ctrlSign", { PcKey::Other, Ctrl }, modifier }),
    testsupport::CaseNamed());

// Alt wins over Ctrl: Ctrl+Alt+A is a special key with both modifiers, not character 1. The
// letter's code is the capital even without Shift, so Alt+X carries 'X'. Keys that have no Key of
// their own under Alt, among them Space, Enter and Escape, share Key::Other.
INSTANTIATE_TEST_SUITE_P(WithAlt, PcKeyboardTest,
    testing::Values(
        PressCase { "altX", { PcKey::X, Alt }, special(Key::Letter, Alt, 'X') },
        PressCase { "altShiftO", { PcKey::O, Alt | Shift }, special(Key::Letter, Alt | Shift, 'O') },
        PressCase { "ctrlAltA", { PcKey::A, Ctrl | Alt }, special(Key::Letter, Ctrl | Alt, 'A') },
        PressCase { "alt1", { PcKey::Digit1, Alt }, special(Key::Digit, Alt, '1') },
        PressCase { "altMinus", { PcKey::Minus, Alt }, special(Key::Minus, Alt) },
        PressCase { "altEquals", { PcKey::Equals, Alt }, special(Key::Equals, Alt) },
        PressCase { "altTab", { PcKey::Tab, Alt }, special(Key::Tab, Alt) },
        PressCase { "altF4", { PcKey::F4, Alt }, special(Key::F4, Alt) },
        PressCase { "altPageUp", { PcKey::PageUp, Alt }, special(Key::PageUp, Alt) },
        PressCase { "altBracket", { PcKey::LeftBracket, Alt }, special(Key::Other, Alt) },
        PressCase { "altSpace", { PcKey::Space, Alt }, special(Key::Other, Alt) },
        PressCase { "altEnter", { PcKey::Enter, Alt }, special(Key::Other, Alt) },
        PressCase { "altEscape", { PcKey::Escape, Alt }, special(Key::Other, Alt) },
        PressCase { "altSign", { PcKey::Other, Alt }, special(Key::Other, Alt) }),
    testsupport::CaseNamed());

// A lock key counts as a bare modifier press. Ctrl leaves Caps Lock that way, but gives Scroll
// Lock and Num Lock the meanings in the next table.
INSTANTIATE_TEST_SUITE_P(ModifiersAndLocks, PcKeyboardTest,
    testing::Values(
        PressCase { "shiftAlone", { PcKey::Modifier, Shift }, modifier },
        PressCase { "ctrlAlone", { PcKey::Modifier, Ctrl }, modifier },
        PressCase { "capsLock", { PcKey::CapsLock }, modifier },
        PressCase { "numLock", { PcKey::NumLock }, modifier },
        PressCase { "scrollLock", { PcKey::ScrollLock }, modifier },
        PressCase { "altNumLock", { PcKey::NumLock, Alt }, modifier },
        PressCase { "ctrlCapsLock", { PcKey::CapsLock, Ctrl }, modifier }),
    testsupport::CaseNamed());

// Ctrl turns Pause into the break, and adding Alt does not undo that. With Ctrl, Scroll Lock is a
// second way to break and Num Lock a second way to pause.
INSTANTIATE_TEST_SUITE_P(BreakAndPause, PcKeyboardTest,
    testing::Values(
        PressCase { "pause", { PcKey::Pause }, pauseRequest },
        PressCase { "shiftPause", { PcKey::Pause, Shift }, pauseRequest },
        PressCase { "ctrlPauseIsTheBreak", { PcKey::Pause, Ctrl }, breakRequest },
        PressCase { "ctrlAltPause", { PcKey::Pause, Ctrl | Alt }, breakRequest },
        PressCase { "ctrlScrollLock", { PcKey::ScrollLock, Ctrl }, breakRequest },
        PressCase { "ctrlNumLock", { PcKey::NumLock, Ctrl }, pauseRequest }),
    testsupport::CaseNamed());

struct TextCase {
    const char* name;
    char32_t typed;
    // Empty means that the text gives no character, which keeps that apart from every byte value,
    // 0 included.
    std::optional<std::uint8_t> gives;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// A fixture of its own, because a parameterized fixture has one parameter type and these rows hold
// text instead of a press.
struct TypedCharacterTest : testing::TestWithParam<TextCase> { };

TEST_P(TypedCharacterTest, TextGivesItsCodePage437Character)
{
    EXPECT_EQ(console::typedCharacter(GetParam().typed), GetParam().gives);
}

// The picture of a control code and the control code itself are different input: ☺ gives 1, while
// U+0001 gives nothing. Enter and Delete as text give nothing either. The Enter key press already
// yields 13, so accepting '\r' too would deliver it twice to a host that reports both.
INSTANTIATE_TEST_SUITE_P(Text, TypedCharacterTest,
    testing::Values(
        TextCase { "letter", U'a', 'a' },
        TextCase { "space", U' ', ' ' },
        TextCase { "uUmlaut", U'ü', 0x81 },
        TextCase { "sharpS", U'ß', 0xE1 },
        TextCase { "boxGlyph", U'≡', 240 },
        TextCase { "noBreakSpace", U'\u00A0', 255 },
        TextCase { "glyphOfAControlCode", U'☺', 1 },
        TextCase { "glyphOfDelete", U'⌂', 127 },
        TextCase { "notInCodePage437", U'€', std::nullopt },
        TextCase { "controlCharacter", U'\u0001', std::nullopt },
        TextCase { "enterAsText", U'\r', std::nullopt },
        TextCase { "deleteAsText", U'\u007F', std::nullopt }),
    testsupport::CaseNamed());

} // namespace
