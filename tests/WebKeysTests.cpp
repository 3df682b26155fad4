// The web page's keyboard: which PC key the page's key events name, and the characters of the
// text they give.

#include "host/web/WebKeys.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EventPrinting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using console::InputEvent;
using console::PcKey;
using console::PcKeyPress;
using host::PageKey;

// A key that gives a character: the name stays empty and the character carries the meaning, next
// to the code for the key's place.
PageKey text(char32_t character, const char* code, bool shift = false)
{
    return { "", code, character, shift, false, false };
}
// A key that gives no character: the character is 0 and the name carries the meaning.
PageKey named(const char* key, const char* code, bool shift = false, bool ctrl = false)
{
    return { key, code, 0, shift, ctrl, false };
}
// Takes the key by value and returns the changed copy, so it can wrap text() or named() inside a
// table row.
PageKey withCtrl(PageKey key)
{
    key.ctrl = true;
    return key;
}
PageKey withAlt(PageKey key)
{
    key.alt = true;
    return key;
}

struct KeyCase {
    const char* name;
    PageKey key;
    // The expected key and modifiers. A row that gives only the key expects no modifiers, so a
    // modifier reported by mistake fails the case.
    PcKeyPress names;
};

// GoogleTest finds this by the argument's type and prints the case by its name instead of as raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

struct WebKeyTest : testing::TestWithParam<KeyCase> { };

TEST_P(WebKeyTest, PageKeyNamesThisPcKey)
{
    EXPECT_EQ(host::pcKeyOf(GetParam().key), GetParam().names);
}

// The rows fix which part of the page's key decides. A Latin letter goes by its character: 'z' at
// KeyY is Z. A letter outside Latin falls back to its place: U'ф' at KeyA is A. Digits and signs
// with a PC key of their own go by place too, so '!' at Digit1 is Digit1, while a comma is Other.
// Named keys go by name, whatever their place: Home at Numpad7 is Home. A name without a PC key,
// such as F13, gives Other and not an error.
INSTANTIATE_TEST_SUITE_P(Keys, WebKeyTest,
    testing::Values(
        KeyCase { "letter", text('a', "KeyA"), { PcKey::A } },
        KeyCase { "capital", text('A', "KeyA", true), { PcKey::A, console::Shift } },
        // A German layout's Z sits where a US keyboard has Y: the letter counts, as in the window.
        KeyCase { "zOnAGermanLayout", withCtrl(text('z', "KeyY")), { PcKey::Z, console::Ctrl } },
        KeyCase { "letterOfALayoutWithoutLatin", withCtrl(text(U'ф', "KeyA")), { PcKey::A, console::Ctrl } },
        KeyCase { "digitRowByPlace", withAlt(text('!', "Digit1")), { PcKey::Digit1, console::Alt } },
        KeyCase { "sharpSAtMinus", text(U'ß', "Minus"), { PcKey::Minus } },
        KeyCase { "equals", text('=', "Equal"), { PcKey::Equals } },
        KeyCase { "uUmlautAtLeftBracket", text(U'ü', "BracketLeft"), { PcKey::LeftBracket } },
        KeyCase { "backslash", text('#', "Backslash"), { PcKey::Backslash } },
        KeyCase { "deadKeyAtRightBracket", named("Dead", "BracketRight"), { PcKey::RightBracket } },
        KeyCase { "space", text(' ', "Space"), { PcKey::Space } },
        KeyCase { "sign", withCtrl(text(',', "Comma")), { PcKey::Other, console::Ctrl } },
        KeyCase { "enter", named("Enter", "NumpadEnter"), { PcKey::Enter } },
        KeyCase { "backspace", named("Backspace", "Backspace"), { PcKey::Backspace } },
        KeyCase { "shiftTab", named("Tab", "Tab", true), { PcKey::Tab, console::Shift } },
        KeyCase { "escape", named("Escape", "Escape"), { PcKey::Escape } },
        KeyCase { "up", named("ArrowUp", "ArrowUp"), { PcKey::Up } },
        KeyCase { "ctrlLeft", named("ArrowLeft", "ArrowLeft", false, true), { PcKey::Left, console::Ctrl } },
        KeyCase { "keypadHomeWithoutNumLock", named("Home", "Numpad7"), { PcKey::Home } },
        KeyCase { "insert", named("Insert", "Insert"), { PcKey::Insert } },
        KeyCase { "f12", named("F12", "F12"), { PcKey::F12 } },
        KeyCase { "f13", named("F13", "F13"), { PcKey::Other } },
        KeyCase { "shiftAlone", named("Shift", "ShiftLeft", true), { PcKey::Modifier, console::Shift } },
        KeyCase { "altGraphAlone", named("AltGraph", "AltRight"), { PcKey::Modifier } },
        KeyCase { "capsLock", named("CapsLock", "CapsLock"), { PcKey::CapsLock } },
        KeyCase { "ctrlNumLock", named("NumLock", "NumLock", false, true), { PcKey::NumLock, console::Ctrl } },
        KeyCase { "ctrlScrollLock", named("ScrollLock", "ScrollLock", false, true), { PcKey::ScrollLock, console::Ctrl } },
        KeyCase { "pause", named("Pause", "Pause"), { PcKey::Pause } },
        // Ctrl+Pause is Ctrl+Break, which some systems name Cancel.
        KeyCase { "ctrlBreakNamedCancel", named("Cancel", "Pause", false, true), { PcKey::Pause, console::Ctrl } }),
    testsupport::CaseNamed());

struct PressCase {
    const char* name;
    PageKey key;
    // All events the key must deliver, in order; an empty list means that the key must deliver
    // nothing.
    std::vector<InputEvent> reports;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

struct WebPressTest : testing::TestWithParam<PressCase> { };

TEST_P(WebPressTest, DeliversTheKeyOrItsText)
{
    console::HostEvents events;
    host::deliverPageKey(GetParam().key, events);
    EXPECT_EQ(events, GetParam().reports);
}

// Text arrives as a code of the console's character set, so U'ü' becomes 0x81. The euro sign has
// no code there and a dead key has no text yet, so both deliver nothing. Ctrl+Pause becomes a
// break request and no key press.
INSTANTIATE_TEST_SUITE_P(Presses, WebPressTest,
    testing::Values(
        PressCase { "digit", text('5', "Digit5"), { InputEvent::character('5') } },
        PressCase { "uUmlaut", text(U'ü', "BracketLeft"), { InputEvent::character(0x81) } },
        PressCase { "noGlyph", text(U'€', "KeyE"), {} },
        PressCase { "deadKey", named("Dead", "BracketRight"), {} },
        PressCase { "ctrlPause", named("Pause", "Pause", false, true), { InputEvent::breakRequest() } }),
    testsupport::CaseNamed());

} // namespace
