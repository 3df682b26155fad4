#include "host/terminal/TerminalKeys.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <ostream>

using console::Key;
using console::KeyEvent;
using host::TerminalInput;
using host::TerminalKeys;

namespace {

TerminalInput ch(std::uint8_t code) { return TerminalInput::ofKey(KeyEvent::ofCharacter(code)); }
TerminalInput key(Key k, std::uint8_t modifiers = 0, std::uint8_t code = 0)
{
    return TerminalInput::ofKey(KeyEvent::ofKey(k, modifiers, code));
}
const TerminalInput breakRequest { TerminalInput::Kind::Break, {} };
const TerminalInput pauseRequest { TerminalInput::Kind::Pause, {} };

std::vector<TerminalInput> decode(TerminalKeys& keys, std::string_view bytes)
{
    std::vector<TerminalInput> out;
    for (char byte : bytes)
        keys.feed(static_cast<std::uint8_t>(byte), out);
    return out;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<TerminalInput> expected;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

struct TerminalKeysTest : ::testing::TestWithParam<KeyCase> { };

TEST_P(TerminalKeysTest, BytesGiveTheseKeysAndNothingIsLeftWaiting)
{
    TerminalKeys keys;
    EXPECT_EQ(decode(keys, GetParam().bytes), GetParam().expected);
    EXPECT_FALSE(keys.waiting());
}

using console::Alt;
using console::Ctrl;
using console::Shift;

INSTANTIATE_TEST_SUITE_P(Sequences, TerminalKeysTest,
    ::testing::Values(
        KeyCase { "letters and digits", "a5Z", { ch('a'), ch('5'), ch('Z') } },
        KeyCase { "Enter is carriage return in raw mode", "\r", { ch(13) } },
        KeyCase { "Ctrl+C is the character, not the break", "\x03", { ch(3) } },
        KeyCase { "control characters as themselves", "\x01\x0b\x1d\x1f", { ch(1), ch(11), ch(29), ch(31) } },
        KeyCase { "Backspace sends 127", "\x7f", { ch(8) } },
        KeyCase { "Ctrl+H", "\x08", { ch(8) } },
        KeyCase { "Ctrl+Space gives byte 0, Ctrl+2", std::string(1, '\0'), { key(Key::Digit, Ctrl, '2') } },
        KeyCase { "cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D", { key(Key::Up), key(Key::Down), key(Key::Right), key(Key::Left) } },
        KeyCase { "cursor keys in application mode", "\x1bOA\x1bOD", { key(Key::Up), key(Key::Left) } },
        KeyCase { "Ctrl+Left and Ctrl+Right", "\x1b[1;5D\x1b[1;5C", { key(Key::Left, Ctrl), key(Key::Right, Ctrl) } },
        KeyCase { "Home and End in their forms", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
            { key(Key::Home), key(Key::End), key(Key::Home), key(Key::End), key(Key::Home), key(Key::End), key(Key::Home),
                key(Key::End) } },
        KeyCase { "Ctrl+Home and Ctrl+End", "\x1b[1;5H\x1b[1;5F", { key(Key::Home, Ctrl), key(Key::End, Ctrl) } },
        KeyCase { "Insert, Delete, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
            { key(Key::Insert), key(Key::Delete), key(Key::PageUp), key(Key::PageDown) } },
        KeyCase { "modified Delete and PgDn", "\x1b[3;2~\x1b[6;5~\x1b[5;3~",
            { key(Key::Delete, Shift), key(Key::PageDown, Ctrl), key(Key::PageUp, Alt) } },
        KeyCase { "F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", { key(Key::F1), key(Key::F2), key(Key::F3), key(Key::F4) } },
        KeyCase { "F5 to F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
            { key(Key::F5), key(Key::F6), key(Key::F7), key(Key::F8), key(Key::F9), key(Key::F10), key(Key::F11),
                key(Key::F12) } },
        KeyCase { "modified function keys", "\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1bO5S",
            { key(Key::F1, Shift), key(Key::F5, Ctrl), key(Key::F12, Alt), key(Key::F4, Ctrl) } },
        KeyCase { "Ctrl+Shift+Alt together", "\x1b[1;8A", { key(Key::Up, Shift | Alt | Ctrl) } },
        KeyCase { "the Linux console's function keys", "\x1b[[A\x1b[[E", { key(Key::F1), key(Key::F5) } },
        KeyCase { "Shift+Tab", "\x1b[Z", { key(Key::Tab, Shift) } },
        KeyCase { "keypad Enter in application mode", "\x1bOM", { ch(13) } },
        KeyCase { "Alt with letter, digit, minus, equals", "\x1bx\x1bQ\x1b" "7\x1b-\x1b=",
            { key(Key::Letter, Alt, 'X'), key(Key::Letter, Alt | Shift, 'Q'), key(Key::Digit, Alt, '7'), key(Key::Minus, Alt),
                key(Key::Equals, Alt) } },
        KeyCase { "Alt with another sign", "\x1b,", { key(Key::Other, Alt) } },
        KeyCase { "Ctrl+Alt+C is the break", "\x1b\x03", { breakRequest } },
        KeyCase { "Ctrl+Alt+S is the pause", "\x1b\x13", { pauseRequest } },
        KeyCase { "other Ctrl+Alt combinations", "\x1b\x01", { key(Key::Other, Alt | Ctrl) } },
        KeyCase { "Esc before a sequence is Esc", "\x1b\x1b[A", { ch(27), key(Key::Up) } },
        KeyCase { "UTF-8 text into code page 437", "\xc3\xbc\xc3\x9f\xe2\x89\xa1\xc2\xa0",
            { ch(0x81), ch(0xE1), ch(240), ch(255) } },
        KeyCase { "a glyph of a control code", "\xe2\x98\xba\xe2\x8c\x82", { ch(1), ch(127) } },
        KeyCase { "a character code page 437 lacks", "\xe2\x82\xac", { key(Key::Other) } },
        KeyCase { "Esc before text", "\x1b\xc3\xbc", { ch(27), ch(0x81) } },
        KeyCase { "a stray continuation byte", "\x80" "a", { key(Key::Other), ch('a') } },
        KeyCase { "a broken sequence", "\xc3" "a", { key(Key::Other), ch('a') } },
        KeyCase { "an overlong form", "\xe0\x80\xa1", { key(Key::Other) } },
        KeyCase { "a sequence no key sends", "\x1b[99x\x1b[42~", { key(Key::Other), key(Key::Other) } },
        KeyCase { "a sequence cut off by a control byte", "\x1b[1\r", { key(Key::Other), ch(13) } },
        KeyCase { "a sequence that never ends", "\x1b[" + std::string(40, '1') + "A",
            { key(Key::Other), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('A') } }),
    host::CaseNamed());

struct TimeOutCase {
    const char* name;
    std::string bytes;
    TerminalInput expected;
};

void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.name; }

struct TerminalKeysTimeOutTest : ::testing::TestWithParam<TimeOutCase> { };

TEST_P(TerminalKeysTimeOutTest, UnfinishedBytesWaitAndSilenceDecidesWhatWasTyped)
{
    TerminalKeys keys;
    EXPECT_TRUE(decode(keys, GetParam().bytes).empty());
    EXPECT_TRUE(keys.waiting());
    std::vector<TerminalInput> out;
    keys.timeOut(out);
    EXPECT_EQ(out, std::vector<TerminalInput> { GetParam().expected });
    EXPECT_FALSE(keys.waiting());
}

INSTANTIATE_TEST_SUITE_P(Silence, TerminalKeysTimeOutTest,
    ::testing::Values(TimeOutCase { "a lone Esc is Esc", "\x1b", ch(27) },
        TimeOutCase { "Alt+[", "\x1b[", key(Key::Other, Alt) },
        TimeOutCase { "Alt+O", "\x1bO", key(Key::Letter, Alt | Shift, 'O') },
        TimeOutCase { "half a sequence", "\x1b[1;5", key(Key::Other) },
        TimeOutCase { "half a character", "\xe2\x89", key(Key::Other) }),
    host::CaseNamed());

TEST(TerminalKeysTest, EscFollowedByAnotherKeyLaterIsStillOneKeyEach)
{
    TerminalKeys keys;
    std::vector<TerminalInput> out;
    keys.feed(0x1b, out);
    keys.timeOut(out);
    keys.feed('a', out);
    EXPECT_EQ(out, (std::vector<TerminalInput> { ch(27), ch('a') }));
}

TEST(TerminalKeysTest, EveryByteAfterEveryByteDecodesToSomething)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            TerminalKeys keys;
            std::vector<TerminalInput> out;
            keys.feed(static_cast<std::uint8_t>(first), out);
            keys.feed(static_cast<std::uint8_t>(second), out);
            keys.timeOut(out);
            ASSERT_FALSE(keys.waiting());
            ASSERT_FALSE(out.empty()) << first << " " << second;
            for (const TerminalInput& input : out) {
                if (input.kind == TerminalInput::Kind::Key && input.key.isCharacter()) {
                    ASSERT_NE(input.key.character, 0) << first << " " << second;
                }
            }
        }
    }
}

} // namespace
