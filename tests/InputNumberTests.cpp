#include "tests/support/TestConsole.h"
#include "tests/support/CaseNames.h"

#include <ostream>
#include <vector>

using console::Key;
using console::KeyEvent;
using console::TextPosition;
using Event = console::InputEvent;

namespace {

const std::string prompt = "Bitte raten Sie die Zahl: "; // 26 characters
const std::string shownPrompt = "Bitte raten Sie die Zahl:"; // as a row reads, trailing blank cut

struct InputNumberTest : ::testing::Test {
    TestConsole test;
    // Members are initialised in this order: the reference needs test to exist already, and it
    // puts the console in graphics mode before a test body runs.
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
    console::Console& console = test.console;

    float input() { return console.inputNumber(prompt); }
    std::string row(int r) { return test.row(r); }
};

// ---- Rejected lines and the rows of their messages ----

struct RejectedCase {
    std::string line;
    std::string message; // empty: only "Redo from start"
    int row;             // where the prompt stands
};

void PrintTo(const RejectedCase& c, std::ostream* out)
{
    *out << "'" << c.line << "' on row " << c.row << (c.message.empty() ? "" : " -> " + c.message);
}

struct RejectedLineTest : InputNumberTest, ::testing::WithParamInterface<RejectedCase> { };

// From the rejected line down: the line, an empty row, the message if any, "Redo from start",
// the prompt again. On row 24 the same rows arrive by scrolling, and the final Enter scrolls once
// more.
TEST_P(RejectedLineTest, IsAnsweredBelowAndThePromptComesAgain)
{
    const RejectedCase& c = GetParam();
    screen.locate(static_cast<std::int16_t>(c.row), 1);
    test.host.type(c.line + "\r");
    // The valid line ends the call; without it the second prompt would find no keys in the script.
    test.host.type("42\r");
    EXPECT_EQ(input(), 42);

    std::vector<std::string> rows { prompt + c.line, "" };
    if (!c.message.empty())
        rows.push_back(c.message);
    rows.push_back("Redo from start");
    rows.push_back(prompt + "42");
    const int count = static_cast<int>(rows.size());
    // The rows and the cursor row below them must fit into the window of 24. Four rows from row 10
    // stay there, as 10 + 4 is at most 24; from row 24 they end up at 24 - 4 = 20, and with a
    // message at 19.
    const int first = c.row + count <= console::textWindowRows ? c.row : console::textWindowRows - count;
    for (int i = 0; i < count; ++i) {
        // Rows are read without trailing blanks. For an empty row find_last_not_of gives npos, and
        // npos + 1 wraps to 0, so the expected text stays empty.
        const std::string& expected = rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(row(first + i), expected.substr(0, expected.find_last_not_of(' ') + 1)) << "row " << first + i;
    }
    EXPECT_EQ(screen.cursor(), (TextPosition { first + count, 1 }));
    EXPECT_EQ(row(first + count), "");
}

INSTANTIATE_TEST_SUITE_P(NotANumber, RejectedLineTest,
    ::testing::Values(RejectedCase { "42,5", "", 10 }, RejectedCase { "42 Euro", "", 10 },
        RejectedCase { "4.2.1", "", 10 }, RejectedCase { "&H2G", "", 10 }, RejectedCase { "42!!", "", 10 },
        RejectedCase { "42,5", "", 24 }),
    testsupport::CasePrinted());

// 4E38 is just above the largest float, about 3.4028E38. With a percent sign the answer is a
// mismatch even for 3e2, which is the whole number 300.
INSTANTIATE_TEST_SUITE_P(WithAMessage, RejectedLineTest,
    ::testing::Values(RejectedCase { "1E39", "Overflow", 10 }, RejectedCase { "4E38", "Overflow", 10 },
        RejectedCase { "1D999", "Overflow", 10 }, RejectedCase { "42.5%", "Type mismatch", 10 },
        RejectedCase { "3e2%", "Type mismatch", 10 }, RejectedCase { "40000%", "Type mismatch", 10 },
        RejectedCase { "1E39", "Overflow", 24 }, RejectedCase { "40000%", "Type mismatch", 24 }),
    testsupport::CasePrinted());

TEST_F(InputNumberTest, AValidLineEndsWithOneEndOfLineWhateverWasTyped)
{
    screen.locate(10, 1);
    test.host.type("  3.4E38   \r");
    EXPECT_EQ(input(), 3.4e38f);
    EXPECT_EQ(screen.cursor(), (TextPosition { 11, 1 }));
    EXPECT_EQ(test.host.beeps, 0);
}

TEST_F(InputNumberTest, ThePromptIsWrittenCharacterByCharacterWithoutAnEndOfLineBeforeIt)
{
    screen.locate(5, 70);
    test.host.type("8\r");
    EXPECT_EQ(input(), 8);
    EXPECT_EQ(row(5), std::string(69, ' ') + prompt.substr(0, 11));
    EXPECT_EQ(row(6), prompt.substr(11) + "8");
}

// ---- Column 81 ----

TEST_F(InputNumberTest, FiftyFourCharactersAfterTheGuessPromptLeaveTheNextRowEmpty)
{
    // 26 + 54 = 80 characters fill row 1, so the cursor already stands on row 2 when Enter moves
    // it to row 3. The leading zeros give length without changing the value.
    const std::string line = std::string(52, '0') + "42";
    test.host.type(line + "\r");
    EXPECT_EQ(input(), 42);
    screen.printLine("next");
    EXPECT_EQ(row(1), prompt + line);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), "next");
}

TEST_F(InputNumberTest, FiftyFourCharactersOnRowTwentyFourScrollTwice)
{
    // Filling row 24 scrolls once and Enter once more, which takes the line up to row 22.
    const std::string line = std::string(52, '0') + "42";
    screen.locate(24, 1);
    test.host.type(line + "\r");
    EXPECT_EQ(input(), 42);
    EXPECT_EQ(row(22), prompt + line);
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 1 }));
}

// ---- Editing sequences ----

struct SequenceCase {
    std::string name;
    std::vector<KeyEvent> keys; // each at a wait of its own
    float value;
};

void PrintTo(const SequenceCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<KeyEvent> keys(std::initializer_list<KeyEvent> events)
{
    return events;
}

constexpr KeyEvent typed(char c)
{
    return KeyEvent::ofCharacter(static_cast<std::uint8_t>(c));
}

const KeyEvent homeKey = KeyEvent::ofKey(Key::Home);
const KeyEvent insertKey = KeyEvent::ofKey(Key::Insert);
const KeyEvent leftKey = KeyEvent::ofKey(Key::Left);
const KeyEvent rightKey = KeyEvent::ofKey(Key::Right);
constexpr KeyEvent enterKey = typed('\r');

struct SequenceTest : InputNumberTest, ::testing::WithParamInterface<SequenceCase> { };

TEST_P(SequenceTest, GivesTheNumber)
{
    for (const KeyEvent& event : GetParam().keys)
        test.host.press(event);
    EXPECT_EQ(input(), GetParam().value);
    EXPECT_TRUE(test.host.scriptDone());
}

// The numbers tell the edits apart: 4 over the first 5 gives 45, inserted before it 455. Esc
// leaves an empty line, which counts as 0, and the blank that Right types after 12 does not change
// the value.
INSTANTIATE_TEST_SUITE_P(Keys, SequenceTest,
    ::testing::Values(SequenceCase { "55 home 4", keys({ typed('5'), typed('5'), homeKey, typed('4'), enterKey }), 45 },
        SequenceCase { "55 home insert 4", keys({ typed('5'), typed('5'), homeKey, insertKey, typed('4'), enterKey }), 455 },
        SequenceCase { "55 home insert left 4",
            keys({ typed('5'), typed('5'), homeKey, insertKey, leftKey, typed('4'), enterKey }), 45 },
        SequenceCase { "123 home backspace", keys({ typed('1'), typed('2'), typed('3'), homeKey, typed('\b'), enterKey }),
            23 },
        SequenceCase { "12 right", keys({ typed('1'), typed('2'), rightKey, enterKey }), 12 },
        SequenceCase { "99 esc", keys({ typed('9'), typed('9'), typed('\x1b'), enterKey }), 0 },
        SequenceCase { "tab 5", keys({ typed('\t'), typed('5'), enterKey }), 5 },
        SequenceCase { "1 tab 2: the blanks are ignored", keys({ typed('1'), typed('\t'), typed('2'), enterKey }), 12 }),
    testsupport::CaseNamed());

TEST_F(InputNumberTest, EscLeavesTheCursorDirectlyAfterThePrompt)
{
    test.host.type("99");
    test.host.type("\x1b");
    test.host.type("\r");
    EXPECT_EQ(input(), 0);
    // Wait 0 received 99 and wait 1 Esc, so the screen at wait 2 is the first one after the
    // erasing.
    const console::Screen& afterEsc = test.host.keyWaitScreens.at(2);
    EXPECT_EQ(afterEsc.cursor(), (TextPosition { 1, 27 }));
    EXPECT_EQ(testsupport::textRow(afterEsc, 1), shownPrompt);
}

// ---- The type-ahead buffer ----

TEST_F(InputNumberTest, EnterThatLeftTwoKeyWaitsAnswersTheFirstPromptTwice)
{
    // A key that ends waitForKey stays in the type-ahead buffer, so each Enter later answers a
    // prompt with an empty line, read as 0.
    test.host.type("\r");
    console.waitForKey();
    test.host.type("\r");
    console.waitForKey();
    EXPECT_EQ(input(), 0);
    EXPECT_EQ(input(), 0);
    EXPECT_EQ(test.host.waits.size(), 2u); // neither prompt waited
    test.host.type("5\r");
    EXPECT_EQ(input(), 5);
    EXPECT_EQ(row(1), shownPrompt);
    EXPECT_EQ(row(2), shownPrompt);
    EXPECT_EQ(row(3), prompt + "5");
}

TEST_F(InputNumberTest, TheDigitThatLeftAKeyWaitStartsTheLine)
{
    test.host.type("7");
    console.waitForKey();
    test.host.type("5\r");
    EXPECT_EQ(input(), 75);
    EXPECT_EQ(row(1), prompt + "75");
}

TEST_F(InputNumberTest, ShiftAloneLeavesNothingBehind)
{
    test.host.pressModifier();
    console.waitForKey();
    EXPECT_TRUE(test.runtime.typeAhead().empty());
    test.host.type("42\r");
    EXPECT_EQ(input(), 42);
    EXPECT_EQ(row(1), prompt + "42");
}

TEST_F(InputNumberTest, AKeyPressedBeforeTheWaitDoesNotEndItAndStaysInTheBuffer)
{
    // This key is due before the wait begins, and only a key that arrives during the wait ends it.
    // Both stay buffered and read as 75.
    test.host.pressAt(test.host.now(), Event::character('7'));
    test.host.type("5");
    console.waitForKey();
    EXPECT_EQ(test.host.waits.size(), 1u); // the wait went on to the next key
    EXPECT_EQ(test.runtime.typeAhead().size(), 2u);
    test.host.type("\r");
    EXPECT_EQ(input(), 75);
}

TEST_F(InputNumberTest, KeysThatFindTheBufferFullAreLostWithABeepAndNothingIsReordered)
{
    // The fillers, 12 and Enter make capacity - 3 + 2 + 1 keys, so the buffer is full exactly when
    // 3, 4 and 5 arrive, one beep each.
    const std::size_t capacity = console::TypeAhead::capacity;
    // Ctrl+J does nothing in the line editor: a filler that neither beeps nor counts.
    test.host.type(std::string(capacity - 3, '\n') + "12" + "\r" + "345");
    console.waitForKey();
    EXPECT_EQ(test.runtime.typeAhead().size(), capacity);
    EXPECT_EQ(test.host.beeps, 3);
    EXPECT_EQ(input(), 12);
    EXPECT_TRUE(test.runtime.typeAhead().empty());
}

// ---- Redirected input ----

TEST_F(InputNumberTest, RedirectedLinesEndWithCarriageReturnsAndLineFeedsAreIgnored)
{
    // The line feeds after 12 and between 3 and 4 vanish, so the second line is 34. The zero byte
    // is appended as a char because a string literal would end at it; it leaves nothing on row 3.
    test.host.redirectInput(std::string("12\r\n3\n4\r") + '\0' + "x\r7\r");
    EXPECT_EQ(input(), 12);
    EXPECT_EQ(input(), 34);
    EXPECT_EQ(input(), 7);
    EXPECT_EQ(row(1), prompt + "12");
    EXPECT_EQ(row(2), prompt + "34");
    EXPECT_EQ(row(3), prompt + "x");
    EXPECT_EQ(row(5), "Redo from start");
    EXPECT_EQ(row(6), prompt + "7");
    EXPECT_EQ(test.host.waits.size(), 0u);
}

TEST_F(InputNumberTest, RedirectedBytesGoThroughTheLineEditor)
{
    // The literal is split so that the 4 is not read as part of the hexadecimal escape.
    test.host.redirectInput("55\x0b\x12" "4\r"); // Ctrl+K is Home, Ctrl+R Insert
    EXPECT_EQ(input(), 455);
}

TEST_F(InputNumberTest, WaitForKeyStillReadsTheKeyboardWhenInputIsRedirected)
{
    test.host.redirectInput("5\r");
    test.host.type("9");
    console.waitForKey();
    EXPECT_EQ(test.host.waits.size(), 1u);
    // The 9 ended the wait but does not get into the redirected line, which would otherwise give
    // 95.
    EXPECT_EQ(input(), 5);
}

TEST_F(InputNumberTest, TheEndOfTheStreamStopsTheProgramWithInputPastEndOfFile)
{
    test.host.redirectInput("12");
    EXPECT_EQ(test.run([&] { input(); }), 1);
    EXPECT_EQ(row(1), prompt + "12");
    EXPECT_EQ(row(2).rfind("Input past end of file in line 1 of module MOLVEN   at address ", 0), 0u) << row(2);
    EXPECT_EQ(row(3), ""); // no "Hit any key": nobody could press one
    EXPECT_TRUE(test.host.displayRestored);
    ASSERT_EQ(test.host.leftMessages.size(), 1u);
    EXPECT_EQ(test.host.leftMessages[0], row(2));
}

TEST_F(InputNumberTest, ABreakWhileReadingTheStreamIsActedOnBetweenBytes)
{
    test.host.redirectInput("12\r");
    // The break is due at once, so neither digit of the ready line is echoed, and the status is 0.
    test.host.pressAt(test.host.now(), Event::breakRequest());
    EXPECT_EQ(test.run([&] { input(); }), 0);
    EXPECT_EQ(row(1), prompt + "*Break*");
}

} // namespace
