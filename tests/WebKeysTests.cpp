// The web page's keyboard translation: the page's key events in, key reports out.

#include "host/web/WebKeys.h"
#include "tests/support/KeyReports.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using console::Key;
using console::KeyEvent;
using host::PageKey;

using Report = host::KeyReport;
using host::character;
using host::RecordingEvents;
using host::special;

struct KeyCase {
    const char* name;
    PageKey key;
    std::vector<Report> reports;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

PageKey text(char32_t character, const char* code, bool shift = false)
{
    return { "", code, character, shift, false, false };
}
PageKey named(const char* key, const char* code, bool shift = false, bool ctrl = false, bool alt = false)
{
    return { key, code, 0, shift, ctrl, alt };
}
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

struct WebKeysTest : ::testing::TestWithParam<KeyCase> { };

TEST_P(WebKeysTest, DeliversWhatTheWindowDelivers)
{
    RecordingEvents events;
    host::deliverPageKey(GetParam().key, events);
    EXPECT_EQ(events.reports, GetParam().reports);
}

INSTANTIATE_TEST_SUITE_P(Characters, WebKeysTest, ::testing::Values(
    KeyCase { "digit", text('5', "Digit5"), { character('5') } },
    KeyCase { "capital", text('A', "KeyA", true), { character('A') } },
    KeyCase { "uUmlaut", text(U'ü', "BracketLeft"), { character(0x81) } },
    KeyCase { "sharpS", text(U'ß', "Minus"), { character(0xE1) } },
    KeyCase { "noGlyph", text(U'€', "KeyE"), {} },
    KeyCase { "enter", named("Enter", "Enter"), { character(13) } },
    KeyCase { "backspace", named("Backspace", "Backspace"), { character(8) } },
    KeyCase { "tab", named("Tab", "Tab"), { character(9) } },
    KeyCase { "escape", named("Escape", "Escape"), { character(27) } },
    KeyCase { "deadKey", named("Dead", "BracketRight"), {} }),
    host::CaseNamed());

INSTANTIATE_TEST_SUITE_P(SpecialKeys, WebKeysTest, ::testing::Values(
    KeyCase { "up", named("ArrowUp", "ArrowUp"), { special(Key::Up) } },
    KeyCase { "keypadHomeWithoutNumLock", named("Home", "Numpad7"), { special(Key::Home) } },
    KeyCase { "insert", named("Insert", "Insert"), { special(Key::Insert) } },
    KeyCase { "f12", named("F12", "F12"), { special(Key::F12) } },
    KeyCase { "shiftTab", named("Tab", "Tab", true), { special(Key::Tab, console::Shift) } },
    KeyCase { "ctrlLeft", named("ArrowLeft", "ArrowLeft", false, true), { special(Key::Left, console::Ctrl) } }),
    host::CaseNamed());

INSTANTIATE_TEST_SUITE_P(CtrlAndAlt, WebKeysTest, ::testing::Values(
    KeyCase { "ctrlC", withCtrl(text('c', "KeyC")), { character(3) } },
    // A German layout's Z sits where a US keyboard has Y: the letter counts, as in the window.
    KeyCase { "ctrlZOnAGermanLayout", withCtrl(text('z', "KeyY")), { character(26) } },
    KeyCase { "ctrlEnter", withCtrl(named("Enter", "Enter")), { character(10) } },
    KeyCase { "ctrlBackspace", withCtrl(named("Backspace", "Backspace")), { character(127) } },
    KeyCase { "ctrlDigit", withCtrl(text('2', "Digit2")), { special(Key::Digit, console::Ctrl, '2') } },
    KeyCase { "ctrlOther", withCtrl(text(',', "Comma")), { Report { Report::Kind::Modifier, {} } } },
    KeyCase { "altX", withAlt(text('x', "KeyX")), { special(Key::Letter, console::Alt, 'X') } },
    KeyCase { "altDigitByPlace", withAlt(text('!', "Digit1")), { special(Key::Digit, console::Alt, '1') } }),
    host::CaseNamed());

INSTANTIATE_TEST_SUITE_P(BreakPauseAndModifiers, WebKeysTest, ::testing::Values(
    KeyCase { "pause", named("Pause", "Pause"), { Report { Report::Kind::Pause, {} } } },
    KeyCase { "ctrlPause", named("Pause", "Pause", false, true), { Report { Report::Kind::Break, {} } } },
    KeyCase { "ctrlBreakNamedCancel", named("Cancel", "Pause", false, true), { Report { Report::Kind::Break, {} } } },
    KeyCase { "ctrlScrollLock", named("ScrollLock", "ScrollLock", false, true), { Report { Report::Kind::Break, {} } } },
    KeyCase { "ctrlNumLock", named("NumLock", "NumLock", false, true), { Report { Report::Kind::Pause, {} } } },
    KeyCase { "shiftAlone", named("Shift", "ShiftLeft", true), { Report { Report::Kind::Modifier, {} } } },
    KeyCase { "capsLock", named("CapsLock", "CapsLock"), { Report { Report::Kind::Modifier, {} } } }),
    host::CaseNamed());

} // namespace
