// The terminal's keyboard: which PC key, or which typed character, the bytes a terminal sends
// stand for. What the key then means is the PC keyboard's (PcKeyboardTests).

#include "host/terminal/TerminalKeys.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EventPrinting.h"

#include <gtest/gtest.h>
#include <ostream>

using console::InputEvent;
using console::PcKey;
using host::TerminalKeys;

namespace {

// The code is one of code page 437, not of Unicode or UTF-8: ü is 0x81 here.
InputEvent ch(std::uint8_t code) { return InputEvent::character(code); }
// The PC key pressed, as the console gives its meaning.
InputEvent key(PcKey k, std::uint8_t modifiers = 0) { return *console::inputOf({ k, modifiers }); }
// A press the terminal sent that names no key known here.
InputEvent unknown(std::uint8_t modifiers = 0) { return InputEvent::specialKey(console::Key::Other, modifiers); }

// Feeds the bytes one by one and collects the events in order. The caller keeps the TerminalKeys,
// so it can still ask afterwards whether bytes are left waiting. The view carries its length, so a
// zero byte is fed like the others.
std::vector<InputEvent> decode(TerminalKeys& keys, std::string_view bytes)
{
    std::vector<InputEvent> out;
    for (char byte : bytes)
        keys.feed(static_cast<std::uint8_t>(byte), out);
    return out;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> expected;
};

// Prints the name alone, which keeps escape sequences out of the test's output, where a terminal
// would obey them.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

struct TerminalKeysTest : ::testing::TestWithParam<KeyCase> { };

// For input that is complete in itself: the events must come out of feed alone, without timeOut.
// The whole lists are compared, so an extra, missing or reordered event fails too.
TEST_P(TerminalKeysTest, BytesGiveTheseKeysAndNothingIsLeftWaiting)
{
    // Made without a character set, in which state it has to read UTF-8, as the cases with ü, ß
    // and ≡ require.
    TerminalKeys keys;
    EXPECT_EQ(decode(keys, GetParam().bytes), GetParam().expected);
    EXPECT_FALSE(keys.waiting());
}

using console::Alt;
using console::Ctrl;
using console::Shift;

// A modifier parameter is one more than the sum of Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl, 8 is all
// three. The overlong form would yield 0x21, an exclamation mark, if decoded loosely, but has to
// be one unknown key. The endless sequence is given up after 32 bytes, Esc, [ and thirty of the
// forty ones; the ten left and the A are then typed characters. Literals are split where a digit
// or letter would join the escape before it, and the zero byte needs std::string(1, '\0') because
// a literal would end there.
INSTANTIATE_TEST_SUITE_P(Sequences, TerminalKeysTest,
    ::testing::Values(
        KeyCase { "letters and digits", "a5Z", { ch('a'), ch('5'), ch('Z') } },
        KeyCase { "Enter is carriage return in raw mode", "\r", { key(PcKey::Enter) } },
        KeyCase { "Tab", "\t", { key(PcKey::Tab) } },
        KeyCase { "Ctrl+C is the character, not the break", "\x03", { key(PcKey::C, Ctrl) } },
        KeyCase { "control bytes", "\x01\x0b\x1c\x1d\x1e\x1f",
            { key(PcKey::A, Ctrl), key(PcKey::K, Ctrl), key(PcKey::Backslash, Ctrl), key(PcKey::RightBracket, Ctrl),
                key(PcKey::Digit6, Ctrl), key(PcKey::Minus, Ctrl) } },
        KeyCase { "Backspace sends 127", "\x7f", { key(PcKey::Backspace) } },
        KeyCase { "Ctrl+H", "\x08", { key(PcKey::H, Ctrl) } },
        KeyCase { "Ctrl+Space gives byte 0, Ctrl+2", std::string(1, '\0'), { key(PcKey::Digit2, Ctrl) } },
        KeyCase { "cursor keys", "\x1b[A\x1b[B\x1b[C\x1b[D",
            { key(PcKey::Up), key(PcKey::Down), key(PcKey::Right), key(PcKey::Left) } },
        KeyCase { "cursor keys in application mode", "\x1bOA\x1bOD", { key(PcKey::Up), key(PcKey::Left) } },
        KeyCase { "Ctrl+Left and Ctrl+Right", "\x1b[1;5D\x1b[1;5C", { key(PcKey::Left, Ctrl), key(PcKey::Right, Ctrl) } },
        KeyCase { "Home and End in their forms", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
            { key(PcKey::Home), key(PcKey::End), key(PcKey::Home), key(PcKey::End), key(PcKey::Home), key(PcKey::End),
                key(PcKey::Home), key(PcKey::End) } },
        KeyCase { "Ctrl+Home and Ctrl+End", "\x1b[1;5H\x1b[1;5F", { key(PcKey::Home, Ctrl), key(PcKey::End, Ctrl) } },
        KeyCase { "Insert, Delete, PgUp, PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
            { key(PcKey::Insert), key(PcKey::Delete), key(PcKey::PageUp), key(PcKey::PageDown) } },
        KeyCase { "modified Delete and PgDn", "\x1b[3;2~\x1b[6;5~\x1b[5;3~",
            { key(PcKey::Delete, Shift), key(PcKey::PageDown, Ctrl), key(PcKey::PageUp, Alt) } },
        KeyCase { "F1 to F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", { key(PcKey::F1), key(PcKey::F2), key(PcKey::F3), key(PcKey::F4) } },
        KeyCase { "F5 to F12", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
            { key(PcKey::F5), key(PcKey::F6), key(PcKey::F7), key(PcKey::F8), key(PcKey::F9), key(PcKey::F10),
                key(PcKey::F11), key(PcKey::F12) } },
        KeyCase { "modified function keys", "\x1b[1;2P\x1b[15;5~\x1b[24;3~\x1bO5S",
            { key(PcKey::F1, Shift), key(PcKey::F5, Ctrl), key(PcKey::F12, Alt), key(PcKey::F4, Ctrl) } },
        KeyCase { "Ctrl+Shift+Alt together", "\x1b[1;8A", { key(PcKey::Up, Shift | Alt | Ctrl) } },
        KeyCase { "the Linux console's function keys", "\x1b[[A\x1b[[E", { key(PcKey::F1), key(PcKey::F5) } },
        KeyCase { "Shift+Tab", "\x1b[Z", { key(PcKey::Tab, Shift) } },
        KeyCase { "keypad Enter in application mode", "\x1bOM", { key(PcKey::Enter) } },
        KeyCase { "keypad digits and signs", "\x1bOp\x1bOy\x1bOk\x1bOX", { ch('0'), ch('9'), ch('+'), ch('=') } },
        KeyCase { "Alt with letter, digit, minus, equals", "\x1bx\x1bQ\x1b" "7\x1b-\x1b=",
            { key(PcKey::X, Alt), key(PcKey::Q, Alt | Shift), key(PcKey::Digit7, Alt), key(PcKey::Minus, Alt),
                key(PcKey::Equals, Alt) } },
        KeyCase { "Alt with another sign", "\x1b,", { key(PcKey::Other, Alt) } },
        KeyCase { "Ctrl+Alt+C is Ctrl+Break", "\x1b\x03", { key(PcKey::Pause, Ctrl) } },
        KeyCase { "Ctrl+Alt+S is Pause", "\x1b\x13", { key(PcKey::Pause) } },
        KeyCase { "other Ctrl+Alt combinations", "\x1b\x01", { unknown(Alt | Ctrl) } },
        KeyCase { "Esc before a sequence is Esc", "\x1b\x1b[A", { key(PcKey::Escape), key(PcKey::Up) } },
        KeyCase { "UTF-8 text into code page 437", "\xc3\xbc\xc3\x9f\xe2\x89\xa1\xc2\xa0",
            { ch(0x81), ch(0xE1), ch(240), ch(255) } },
        KeyCase { "a glyph of a control code", "\xe2\x98\xba\xe2\x8c\x82", { ch(1), ch(127) } },
        KeyCase { "a character code page 437 lacks", "\xe2\x82\xac", { unknown() } },
        KeyCase { "Esc before text", "\x1b\xc3\xbc", { key(PcKey::Escape), ch(0x81) } },
        KeyCase { "a stray continuation byte", "\x80" "a", { unknown(), ch('a') } },
        KeyCase { "a broken sequence", "\xc3" "a", { unknown(), ch('a') } },
        KeyCase { "an overlong form", "\xe0\x80\xa1", { unknown() } },
        KeyCase { "a sequence no key sends", "\x1b[99x\x1b[42~", { unknown(), unknown() } },
        KeyCase { "a sequence cut off by a control byte", "\x1b[1\r", { unknown(), key(PcKey::Enter) } },
        KeyCase { "a sequence that never ends", "\x1b[" + std::string(40, '1') + "A",
            { unknown(), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('1'), ch('A') } }),
    testsupport::CaseNamed());

// Bytes that could still be the start of something longer, and the single event they become when
// nothing follows.
struct TimeOutCase {
    const char* name;
    std::string bytes;
    InputEvent expected;
};

void PrintTo(const TimeOutCase& c, std::ostream* out) { *out << c.name; }

struct TerminalKeysTimeOutTest : ::testing::TestWithParam<TimeOutCase> { };

// Shows the two halves of the protocol: feed holds back what it can't decide yet and reports it
// through waiting; the caller then calls timeOut once the line has been silent, and that settles
// the matter.
TEST_P(TerminalKeysTimeOutTest, UnfinishedBytesWaitAndSilenceDecidesWhatWasTyped)
{
    TerminalKeys keys;
    // Nothing may come out early: an Esc reported at once would turn each cursor key into Esc
    // followed by stray characters.
    EXPECT_TRUE(decode(keys, GetParam().bytes).empty());
    EXPECT_TRUE(keys.waiting());
    std::vector<InputEvent> out;
    keys.timeOut(out);
    // The pending bytes give one event together: the five bytes of half a sequence are one unknown
    // key, not five.
    EXPECT_EQ(out, std::vector<InputEvent> { GetParam().expected });
    EXPECT_FALSE(keys.waiting());
}

// Esc [ and Esc O are both the start of longer sequences and what Alt with that key sends, so only
// silence tells them apart. The O is a capital letter, hence Shift besides Alt.
INSTANTIATE_TEST_SUITE_P(Silence, TerminalKeysTimeOutTest,
    ::testing::Values(TimeOutCase { "a lone Esc is Esc", "\x1b", key(PcKey::Escape) },
        TimeOutCase { "Alt+[", "\x1b[", key(PcKey::Other, Alt) },
        TimeOutCase { "Alt+O", "\x1bO", key(PcKey::O, Alt | Shift) },
        TimeOutCase { "half a sequence", "\x1b[1;5", unknown() },
        TimeOutCase { "half a character", "\xe2\x89", unknown() }),
    testsupport::CaseNamed());

TEST(TerminalKeysTest, EscFollowedByAnotherKeyLaterIsStillOneKeyEach)
{
    TerminalKeys keys;
    std::vector<InputEvent> out;
    keys.feed(0x1b, out);
    // Without this call between the two bytes, Esc and a would be read as Alt+A, just as Esc and x
    // are Alt+X in the cases above.
    keys.timeOut(out);
    keys.feed('a', out);
    EXPECT_EQ(out, (std::vector<InputEvent> { key(PcKey::Escape), ch('a') }));
}

// Runs through all 65,536 pairs of bytes, looking not for particular keys but for what must hold
// of whatever comes out: no byte is swallowed silently and nothing stays stuck.
TEST(TerminalKeysTest, EveryByteAfterEveryByteDecodesToSomething)
{
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            // Made anew for each pair, so that a failure depends on these two bytes alone.
            TerminalKeys keys;
            std::vector<InputEvent> out;
            keys.feed(static_cast<std::uint8_t>(first), out);
            keys.feed(static_cast<std::uint8_t>(second), out);
            // Called whether or not anything is waiting; pairs already decoded must come through
            // it unharmed.
            keys.timeOut(out);
            // Asserted, so the test stops at the first bad pair, whose numbers the later checks
            // print, instead of reporting thousands.
            ASSERT_FALSE(keys.waiting());
            ASSERT_FALSE(out.empty()) << first << " " << second;
            for (const InputEvent& input : out) {
                // The kind is checked before the key is looked at.
                if (input.kind == InputEvent::Kind::Key && input.key.isCharacter()) {
                    // Byte 0 has to arrive as Ctrl+2, a key, and must not turn into a character
                    // with code 0.
                    ASSERT_NE(input.key.character, 0) << first << " " << second;
                }
            }
        }
    }
}

} // namespace
