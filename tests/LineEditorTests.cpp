#include "tests/support/TestConsole.h"

#include "console/Font.h"
#include "console/LineEditor.h"
#include "tests/support/CaseNames.h"
#include "tests/support/KeySequences.h"

#include <ostream>
#include <random>
#include <string_view>
#include <vector>

using console::Key;
using console::KeyEvent;
using console::TextPosition;
using console::ModifierBit;
using testsupport::chars;
using testsupport::key;
using testsupport::Keys;
using testsupport::operator+;

namespace {

// The control character that Ctrl with this letter gives.
Keys ctrl(char letter)
{
    // '@' is 64, so 'U' (85) gives 21 and ']' (93) gives 29. A lower-case letter would not give a
    // control character.
    return chars(std::string(1, static_cast<char>(letter - '@')));
}

// Initialised in the order written, so tables built from these constants, such as editCases, must
// come after them.
const Keys enter = chars("\r");
const Keys home = key(Key::Home);
const Keys end = key(Key::End);
const Keys insert = key(Key::Insert);
const Keys left = key(Key::Left);
const Keys right = key(Key::Right);
const Keys del = key(Key::Delete);
const Keys backspace = chars("\b");
const Keys tab = chars("\t");
const Keys esc = chars("\x1b");

// The count is in characters, not in copies: 5 of "abc" give "abcab". An empty pattern would
// divide by zero.
std::string repeated(std::size_t count, std::string_view pattern)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += pattern[i % pattern.size()];
    return text;
}

std::string withoutTrailingBlanks(std::string text)
{
    // For blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
    // goes.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The first way passes each key through the host at a wait of its own; the second puts all keys
// straight into the type-ahead buffer, so the editor finds them without waiting.
enum class Delivery { OneKeyPerWait, AllTypedAhead };

void PrintTo(Delivery delivery, std::ostream* out)
{
    *out << (delivery == Delivery::OneKeyPerWait ? "one key per wait" : "all typed ahead");
}

struct LineEditorTest : ::testing::Test {
    TestConsole test;
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
    console::Runtime& runtime = test.runtime;
    const std::string prompt = "> ";

    void deliver(const Keys& keys, Delivery delivery)
    {
        for (const KeyEvent& event : keys) {
            if (delivery == Delivery::OneKeyPerWait)
                test.host.press(event);
            else
                runtime.typeAhead().push(event);
        }
    }
    // Keys typed ahead together: one batch, delivered at one wait.
    void typeAhead(std::string_view text) { test.host.type(text); }
    void pressEach(const Keys& keys) { deliver(keys, Delivery::OneKeyPerWait); }

    std::string readLine(std::string_view shownPrompt)
    {
        // The editor is created after the prompt is printed, because its line begins where the
        // cursor then stands.
        screen.printText(shownPrompt);
        return console::LineEditor(runtime).readLine();
    }
    std::string readLine() { return readLine(prompt); }

    // The code page 437 bytes of a row, trailing blanks cut.
    std::string bytesOfRow(int row)
    {
        // Raw character codes are collected, since typed codes such as 1, 127 and 0x84 have to
        // match byte for byte.
        std::string bytes;
        for (int column = 1; column <= console::textColumns; ++column)
            bytes += static_cast<char>(screen.cell(row, column).character);
        return withoutTrailingBlanks(bytes);
    }

    // Cell writes between two key waits of the editor: each wait shows and removes the mark.
    std::uint64_t cellsWrittenBetweenWaits(std::size_t wait)
    {
        // Both saved screens still show a mark, so between them lie one removal and one new mark,
        // the 2 taken off here. The result is unsigned and would wrap if the versions differed by
        // less than 2. The screen at wait + 1 has to exist, or at() throws.
        const auto& screens = test.host.keyWaitScreens;
        return screens.at(wait + 1).version() - screens.at(wait).version() - 2;
    }
};

// ---- Editing keys ----

struct EditCase {
    std::string name;
    Keys keys;
    std::string line;
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

struct EditingTest : LineEditorTest, ::testing::WithParamInterface<std::tuple<EditCase, Delivery>> { };

TEST_P(EditingTest, GivesTheLineAndShowsIt)
{
    const auto& [c, delivery] = GetParam();
    deliver(c.keys, delivery);
    EXPECT_EQ(readLine(), c.line);
    // A row is read without trailing blanks, so the expected text loses them too: Right at the end
    // returns "12 " but shows "> 12".
    EXPECT_EQ(bytesOfRow(1), withoutTrailingBlanks(prompt + c.line));
    EXPECT_EQ(test.row(2), "");
    EXPECT_EQ(test.host.beeps, 0);
}

const EditCase editCases[] = {
    { "overwrite at home", chars("55") + home + chars("4") + enter, "45" },
    { "insert at home", chars("55") + home + insert + chars("4") + enter, "455" },
    { "left leaves insert mode", chars("55") + home + insert + left + chars("4") + enter, "45" },
    { "backspace at the first position", chars("123") + home + backspace + enter, "23" },
    { "backspace in the middle", chars("123") + left + backspace + enter, "13" },
    { "backspace on an empty line", backspace + chars("7") + enter, "7" },
    { "delete at the end does nothing", chars("12") + del + enter, "12" },
    { "delete under the cursor", chars("123") + home + del + enter, "23" },
    { "right at the end types a blank", chars("12") + right + enter, "12 " },
    { "right then overwrite", chars("123") + home + right + chars("x") + enter, "1x3" },
    { "left at the start stays", left + chars("a") + enter, "a" },
    { "tab at the start", tab + chars("x") + enter, "        x" },
    { "tab after three characters", chars("123") + tab + chars("x") + enter, "123     x" },
    { "tab overwrites inside the line", chars("123456789") + home + tab + enter, "        9" },
    { "tab keeps insert mode", chars("ab") + home + insert + tab + chars("x") + enter, "        xab" },
    { "esc erases the line", chars("99") + esc + enter, "" },
    { "ctrl+u erases the line", chars("99") + ctrl('U') + chars("7") + enter, "7" },
    { "esc leaves insert mode", chars("ab") + insert + esc + chars("cd") + home + chars("x") + enter, "xd" },
    { "overwrite inside then past the end", chars("12345") + home + right + right + right + chars("abcd") + enter,
        "123abcd" },
    { "insert a group at home", chars("12345") + home + insert + chars("ab") + enter, "ab12345" },
    { "delete keeps insert mode", chars("ab") + home + insert + del + chars("x") + enter, "xb" },
    { "backspace keeps insert mode", chars("abc") + left + insert + backspace + chars("x") + enter, "axc" },
    { "ctrl+j does nothing but leaves insert mode", chars("ab") + home + insert + chars("\n") + chars("x") + enter,
        "xb" },
    { "home and end", chars("abc") + home + end + chars("d") + enter, "abcd" },
    { "ctrl+end erases to the end", chars("12345") + home + right + right + key(Key::End, ModifierBit::Ctrl) + enter,
        "12" },
    { "ctrl+e erases to the end", chars("12345") + left + left + ctrl('E') + enter, "123" },
    { "word left over blanks and signs", chars("abc, def") + key(Key::Left, ModifierBit::Ctrl) + chars("X") + enter,
        "abc, Xef" },
    { "word left twice", chars("abc, def") + ctrl('B') + ctrl('B') + chars("X") + enter, "Xbc, def" },
    { "word left from inside a word", chars("abc def") + left + ctrl('B') + chars("X") + enter, "abc Xef" },
    { "word right", chars("abc, def") + home + key(Key::Right, ModifierBit::Ctrl) + chars("X") + enter, "abc, Xef" },
    { "word right to the end", chars("ab cd") + home + ctrl('F') + ctrl('F') + chars("X") + enter, "ab cdX" },
    { "umlauts are no word characters", chars("a\x84" "b") + ctrl('B') + chars("X") + enter, "a\x84X" },
    { "control keys for the cursor", chars("ab") + ctrl('K') + ctrl('R') + chars("x") + ctrl('N') + ctrl(']')
            + chars("y") + ctrl('K') + ctrl('\\') + chars("z") + enter,
        "xzy" },
    { "control characters are typed", chars("a\x01\x04\x7f") + enter, "a\x01\x04\x7f" },
    { "ignored keys", chars("1") + key(Key::F1) + key(Key::F12) + ctrl('T') + key(Key::Other)
            + key(Key::PrintScreen, ModifierBit::Ctrl) + key(Key::Up, ModifierBit::Ctrl) + chars("2") + enter,
        "12" },
    { "enter takes the whole line wherever the cursor is", chars("123") + home + enter, "123" },
};

// Both deliveries must give the same line, so a case also catches grouping of buffered keys that
// changes the result.
INSTANTIATE_TEST_SUITE_P(Keys, EditingTest,
    ::testing::Combine(::testing::ValuesIn(editCases), ::testing::Values(Delivery::OneKeyPerWait, Delivery::AllTypedAhead)),
    testsupport::CasePrinted());

// ---- Keys that only beep ----

struct BeepCase {
    std::string name;
    Keys key;
};

void PrintTo(const BeepCase& c, std::ostream* out)
{
    *out << c.name;
}

struct BeepTest : LineEditorTest, ::testing::WithParamInterface<BeepCase> { };

TEST_P(BeepTest, BeepsOnceAndChangesNothing)
{
    // The key under test is pressed with the cursor on the 2 and insert mode on. Had it moved the
    // cursor, the x would land elsewhere; had it ended insert mode, x would replace the 2 and give
    // 1x.
    pressEach(chars("12") + left + insert + GetParam().key + chars("x") + enter);
    EXPECT_EQ(readLine(), "1x2"); // insert mode survived too
    EXPECT_EQ(test.host.beeps, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, BeepTest,
    ::testing::Values(BeepCase { "up", key(Key::Up) }, BeepCase { "down", key(Key::Down) },
        BeepCase { "page up", key(Key::PageUp) }, BeepCase { "page down", key(Key::PageDown) },
        BeepCase { "ctrl+home", key(Key::Home, ModifierBit::Ctrl) },
        BeepCase { "ctrl+page up", key(Key::PageUp, ModifierBit::Ctrl) },
        BeepCase { "ctrl+page down", key(Key::PageDown, ModifierBit::Ctrl) },
        BeepCase { "shift+tab", key(Key::Tab, ModifierBit::Shift) },
        BeepCase { "ctrl+2", key(Key::Digit, ModifierBit::Ctrl, '2') },
        BeepCase { "alt+letter", key(Key::Letter, ModifierBit::Alt, 'A') },
        BeepCase { "alt+digit", key(Key::Digit, ModifierBit::Alt, '1') },
        BeepCase { "alt+minus", key(Key::Minus, ModifierBit::Alt) }, BeepCase { "alt+equals", key(Key::Equals, ModifierBit::Alt) },
        BeepCase { "shift+f1", key(Key::F1, ModifierBit::Shift) }, BeepCase { "ctrl+f5", key(Key::F5, ModifierBit::Ctrl) },
        BeepCase { "alt+f12", key(Key::F12, ModifierBit::Alt) }, BeepCase { "bell", chars("\x07") },
        BeepCase { "ctrl+l", chars("\x0c") }, BeepCase { "character 30", chars("\x1e") },
        BeepCase { "character 31", chars("\x1f") }),
    testsupport::CaseNamed());

// ---- Which keys leave insert mode ----

struct InsertModeCase {
    std::string name;
    Keys key;
    bool staysOn;
};

void PrintTo(const InsertModeCase& c, std::ostream* out)
{
    *out << c.name;
}

struct InsertModeTest : LineEditorTest, ::testing::WithParamInterface<InsertModeCase> { };

TEST_P(InsertModeTest, IsLeftOnlyByTheMovingAndErasingKeys)
{
    screen.printText(prompt);
    console::LineEditor editor(runtime);
    // Left then puts the cursor on the c, with text before and under it, so moving and erasing
    // keys have something to do.
    editor.putGroup("abc");
    editor.handleKey(KeyEvent::ofKey(Key::Left));
    editor.handleKey(KeyEvent::ofKey(Key::Insert));
    // Without this check the cases that expect false would pass even if Insert had done nothing.
    ASSERT_TRUE(editor.insertMode());
    editor.handleKey(GetParam().key.front());
    EXPECT_EQ(editor.insertMode(), GetParam().staysOn);
}

INSTANTIATE_TEST_SUITE_P(Keys, InsertModeTest,
    ::testing::Values(InsertModeCase { "enter", enter, false }, InsertModeCase { "left", left, false },
        InsertModeCase { "right", right, false }, InsertModeCase { "home", home, false },
        InsertModeCase { "end", end, false }, InsertModeCase { "ctrl+left", key(Key::Left, ModifierBit::Ctrl), false },
        InsertModeCase { "ctrl+right", key(Key::Right, ModifierBit::Ctrl), false },
        InsertModeCase { "ctrl+end", key(Key::End, ModifierBit::Ctrl), false }, InsertModeCase { "esc", esc, false },
        InsertModeCase { "ctrl+u", ctrl('U'), false }, InsertModeCase { "ctrl+j", ctrl('J'), false },
        InsertModeCase { "ctrl+b", ctrl('B'), false }, InsertModeCase { "ctrl+f", ctrl('F'), false },
        InsertModeCase { "ctrl+k", ctrl('K'), false }, InsertModeCase { "ctrl+n", ctrl('N'), false },
        InsertModeCase { "ctrl+e", ctrl('E'), false }, InsertModeCase { "ctrl+]", ctrl(']'), false },
        InsertModeCase { "ctrl+backslash", ctrl('\\'), false }, InsertModeCase { "insert again", insert, false },
        InsertModeCase { "backspace", backspace, true }, InsertModeCase { "delete", del, true },
        InsertModeCase { "tab", tab, true }, InsertModeCase { "ctrl+t", ctrl('T'), true },
        InsertModeCase { "a typed character", chars("x"), true }, InsertModeCase { "a beeping key", key(Key::Up), true },
        InsertModeCase { "a function key", key(Key::F1), true }),
    testsupport::CaseNamed());

// ---- The 255-character limit ----

struct LimitTest : LineEditorTest, ::testing::WithParamInterface<bool> { };

TEST_P(LimitTest, TheTwoHundredFiftySixthCharacterBeepsAndIsNotShown)
{
    const bool insertMode = GetParam();
    // Rows 1 to 3 have 240 cells; the prompt takes 2, so characters 0 to 237 stand there and the
    // last 17 on row 4.
    const std::string full = repeated(255, "0123456789");
    typeAhead(full);
    // In overwrite mode x comes at the end of the line; for insert mode the cursor goes one back,
    // so x would have to push the last character along. Both need a 256th place.
    if (insertMode)
        pressEach(left + insert);
    pressEach(chars("x") + enter);
    EXPECT_EQ(readLine(), full);
    EXPECT_EQ(test.host.beeps, 1);
    // "> " and 255 characters fill 257 cells: row 4 ends in column 17, and nothing follows.
    EXPECT_EQ(test.row(4), full.substr(238));
}

INSTANTIATE_TEST_SUITE_P(BothModes, LimitTest, ::testing::Bool(),
    [](const auto& testCase) { return testCase.param ? "InsertMode" : "OverwriteMode"; });

TEST_F(LineEditorTest, OverwriteInsideAFullLineStillReplaces)
{
    const std::string full(255, '5');
    typeAhead(full);
    pressEach(home + chars("ab") + end + chars("c") + enter);
    EXPECT_EQ(readLine(), "ab" + full.substr(2));
    EXPECT_EQ(test.host.beeps, 1); // only the "c" at the end
}

TEST_F(LineEditorTest, AGroupThatDoesNotFitIsRefusedWholeWithOneBeep)
{
    // 250 + 8 exceeds 255, while 250 + 5 fits exactly. If the first group had been cut to five
    // letters the line would look the same, but the second would have been refused too; the single
    // beep tells the two apart.
    const std::string start(250, '1');
    typeAhead(start);
    typeAhead("abcdefgh");
    typeAhead("abcde");
    pressEach(enter);
    EXPECT_EQ(readLine(), start + "abcde");
    EXPECT_EQ(test.host.beeps, 1);
}

TEST_F(LineEditorTest, TabAndRightAtTheEndOfALongLineRespectTheLimit)
{
    // From index 254 the next tab stop is 256, one past the limit, so Tab is refused whole.
    const std::string start(254, '1');
    typeAhead(start);
    pressEach(tab + right + right + enter); // Tab needs two blanks, the first Right fits, the second not
    EXPECT_EQ(readLine(), start + " ");
    EXPECT_EQ(test.host.beeps, 2);
}

// ---- Column 81 ----

TEST_F(LineEditorTest, ALineEndingInColumnEightyPutsTheCursorOnABlankInTheNextRow)
{
    const std::string prompt26 = "Bitte raten Sie die Zahl: ";
    typeAhead(repeated(54, "abc"));
    pressEach(enter);
    readLine(prompt26);
    EXPECT_EQ(test.row(1).size(), 80u);
    EXPECT_EQ(screen.cursor(), (TextPosition { 2, 1 }));
    EXPECT_TRUE(screen.cell(2, 1).hasText); // the blank that holds the mark
    // The mark while waiting for Enter stood there, over the whole cell.
    const console::Screen& waiting = test.host.keyWaitScreens.at(1);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(waiting.pixel(x, y), 15) << x << "," << y;
}

TEST_F(LineEditorTest, APromptEndingInColumnEightyStartsTheLineOnTheNextRow)
{
    typeAhead("5");
    pressEach(enter);
    EXPECT_EQ(readLine(std::string(80, '-')), "5");
    EXPECT_EQ(test.row(2), "5");
    EXPECT_EQ(screen.cursor(), (TextPosition { 2, 2 }));
}

TEST_F(LineEditorTest, MovingLeftFromColumnOneGoesToColumnEightyOfTheRowAbove)
{
    typeAhead(repeated(80, "xy"));
    pressEach(left + left + left + chars("Z") + enter); // after "> ", index 77 is column 80 of row 1
    const std::string line = readLine();
    EXPECT_EQ(line[77], 'Z');
    EXPECT_EQ(screen.cell(1, 80).character, 'Z');
    // After Z the cursor moves on to index 78, which is the first column of row 2 again.
    EXPECT_EQ(screen.cursor(), (TextPosition { 2, 1 }));
}

TEST_F(LineEditorTest, ALineRunningPastRowTwentyFourScrollsAndKeepsItsCells)
{
    screen.locate(24, 1);
    // 2 + 100 = 102 cells need two rows, so starting on row 24 forces one scroll.
    typeAhead(repeated(100, "0123456789"));
    pressEach(home + del + enter);
    const std::string line = readLine();
    EXPECT_EQ(line, repeated(100, "0123456789").substr(1));
    // One scroll moved the line's first row up to row 23; the deletion was echoed there.
    EXPECT_EQ(test.row(23), prompt + line.substr(0, 78));
    EXPECT_EQ(test.row(24), line.substr(78));
    // Home put the cursor on index 0, right behind the prompt, and Delete does not move it.
    EXPECT_EQ(screen.cursor(), (TextPosition { 23, 3 }));
}

// ---- The cursor mark ----

// Pixels of a cell as the plain text shows them, in colour 14.
std::uint8_t plainPixel(std::uint8_t character, int x, int y)
{
    // The highest bit of a glyph row is the leftmost pixel, so x = 0 tests 0x80 and x = 7 tests 1.
    return (console::glyphRow(character, y) & (0x80 >> x)) ? 14 : 0;
}

TEST_F(LineEditorTest, TheMarkInvertsTheWholeCellInOverwriteModeAndTheLowerHalfInInsertMode)
{
    screen.setColor(14);
    typeAhead("12");
    pressEach(home + insert + enter);
    readLine();
    const auto& waits = test.host.keyWaitScreens;
    // The four waits receive the batch 12, Home, Insert and Enter. Each saved screen shows the
    // state before its key arrives.
    ASSERT_EQ(waits.size(), 4u);
    struct Expected {
        std::size_t wait;
        int column;
        std::uint8_t character;
        int firstInvertedRow;
    };
    const Expected marks[] = {
        { 0, 3, ' ', 0 }, // empty line, overwrite
        { 1, 5, ' ', 0 }, // after "12"
        { 2, 3, '1', 0 }, // after Home
        { 3, 3, '1', 4 }, // after Insert
    };
    for (const Expected& mark : marks) {
        const int cellLeft = (mark.column - 1) * 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // Exclusive or with colour 14 turns background 0 into 14 and glyph pixels from 14
                // into 0.
                const std::uint8_t inverted = y >= mark.firstInvertedRow ? 14 : 0;
                ASSERT_EQ(waits[mark.wait].pixel(cellLeft + x, y), plainPixel(mark.character, x, y) ^ inverted)
                    << "wait " << mark.wait << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(LineEditorTest, TheMarkIsGoneAfterEnterAndLeftNoTraceWhereItStood)
{
    screen.setColor(14);
    // Insert is on while the mark stands on the 2, then Right ends it; Backspace removes the 2 and
    // 3 follows, so both shapes of the mark have been drawn and removed.
    pressEach(chars("1") + chars("2") + left + insert + right + backspace + chars("3") + enter);
    EXPECT_EQ(readLine(), "13");
    // A second console gets the final text with no editor involved, so any leftover pixel of a
    // mark shows up as a difference.
    TestConsole reference;
    TestConsole::inGraphicsMode(reference).screen().setColor(14);
    reference.screen().printText(prompt + "13");
    EXPECT_EQ(screen.pixels(), reference.screen().pixels());
}

// ---- Grouping and the cells written ----

TEST_F(LineEditorTest, TypingAtTheEndWritesOneCellPerCharacter)
{
    typeAhead(repeated(40, "abcdefg"));
    pressEach(enter);
    readLine();
    EXPECT_EQ(cellsWrittenBetweenWaits(0), 40u);
}

TEST_F(LineEditorTest, OverwritingInsideTheLineWritesOnlyThatCell)
{
    typeAhead("12345");
    pressEach(home + right + chars("x") + enter);
    readLine();
    // Waits 0 to 2 are the batch, Home and Right; x arrives at wait 3.
    EXPECT_EQ(cellsWrittenBetweenWaits(3), 1u);
}

TEST_F(LineEditorTest, CharactersTypedAheadAreInsertedSixteenAtATime)
{
    typeAhead(repeated(100, "0123456789"));
    pressEach(home + insert);
    typeAhead("abcdefghijklmnopqrstuvwxyzABCDEF");
    pressEach(enter);
    EXPECT_EQ(readLine(), "abcdefghijklmnopqrstuvwxyzABCDEF" + repeated(100, "0123456789"));
    // Two groups of 16; each rewrites the cells from where it went in to the line's end, 116
    // each. One character at a time would rewrite about a hundred cells per character.
    EXPECT_EQ(cellsWrittenBetweenWaits(3), 232u);
}

// ---- Break ----

TEST_F(LineEditorTest, CtrlCBreaksAtTheEditCursor)
{
    // Two Ctrl+] put the cursor on the 2, and the break text overwrites from there, which hides
    // 23. The literal is split so that 456 does not join the escape; those keys do not survive in
    // the buffer.
    typeAhead("123\x1d\x1d\x03" "456");
    typeAhead("x"); // the key that ends the final wait
    EXPECT_EQ(test.run([&] { readLine(); }), 0);
    EXPECT_EQ(test.row(1), "> 1*Break*");
    EXPECT_EQ(test.row(2), "Hit any key to return to system");
    EXPECT_TRUE(runtime.typeAhead().empty());
}

TEST_F(LineEditorTest, CtrlBreakWhileWaitingWritesOverTheMarkWithoutATrace)
{
    typeAhead("12");
    test.host.pressBreak();
    typeAhead("x");
    EXPECT_EQ(test.run([&] { readLine(); }), 0);
    EXPECT_EQ(test.row(1), "> 12*Break*");
    TestConsole reference;
    TestConsole::inGraphicsMode(reference).screen().printText("> 12");
    reference.screen().setColor(7);
    reference.screen().printText("*Break*");
    // 4 + 7 characters take 11 columns; the twelfth shows that nothing stands behind them.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8 * 12; ++x)
            ASSERT_EQ(screen.pixel(x, y), reference.screen().pixel(x, y)) << x << "," << y;
}

// ---- Random editing keeps the screen and the line in step ----

class RandomKeys {
public:
    // The same seed gives the same keys again in one build, so a failing step can be repeated.
    explicit RandomKeys(unsigned seed)
        : m_random(seed)
    {
    }

    // Mostly typing, so that lines grow to the limit; Esc rarely.
    KeyEvent next()
    {
        static const KeyEvent editing[] = {
            KeyEvent::ofKey(Key::Left), KeyEvent::ofKey(Key::Right), KeyEvent::ofKey(Key::Home),
            KeyEvent::ofKey(Key::End), KeyEvent::ofKey(Key::Insert), KeyEvent::ofKey(Key::Delete),
            KeyEvent::ofKey(Key::Left, ModifierBit::Ctrl), KeyEvent::ofKey(Key::Right, ModifierBit::Ctrl),
            KeyEvent::ofKey(Key::Up), KeyEvent::ofKey(Key::F3), KeyEvent::ofCharacter(8), KeyEvent::ofCharacter(9),
            KeyEvent::ofCharacter(10), KeyEvent::ofCharacter(20), KeyEvent::ofCharacter(28),
            KeyEvent::ofCharacter(29),
        };
        const int roll = pick(0, 999);
        if (roll < 3)
            return KeyEvent::ofCharacter(27);
        if (roll < 8)
            return KeyEvent::ofCharacter(5);
        if (roll < 550)
            return KeyEvent::ofCharacter(typedCharacter());
        return editing[pick(0, std::size(editing) - 1)];
    }

    std::string group()
    {
        std::string text(static_cast<std::size_t>(pick(1, 16)), ' ');
        for (char& c : text)
            c = static_cast<char>(typedCharacter());
        return text;
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

private:
    std::uint8_t typedCharacter()
    {
        static const std::uint8_t controls[] = { 1, 4, 15, 16, 17, 19, 22, 23, 24, 25, 26, 127 };
        const int roll = pick(0, 99);
        if (roll < 5)
            return controls[pick(0, std::size(controls) - 1)];
        if (roll < 15)
            return static_cast<std::uint8_t>(pick(128, 255));
        return static_cast<std::uint8_t>(pick(32, 126));
    }

    // Every draw, also the test's own pick, advances this one generator, so adding a draw changes
    // the keys that follow.
    std::mt19937 m_random;
};

struct RandomEditingTest : LineEditorTest, ::testing::WithParamInterface<std::tuple<int, unsigned>> {
    // The column of the line's first character, right behind the 26 of the prompt.
    static constexpr int promptColumn = 27;
    const std::string prompt26 = "Bitte raten Sie die Zahl: ";

    // The prompt's row moves up as the text window scrolls.
    int promptRow()
    {
        for (int row = 1; row <= console::textWindowRows; ++row) {
            // While the line is empty or blank the row loses the prompt's trailing blank and reads
            // as 25 characters; otherwise it begins with all 26.
            if (test.row(row) == prompt26.substr(0, 25) || test.row(row).rfind(prompt26, 0) == 0)
                return row;
        }
        return 0;
    }

    ::testing::AssertionResult screenShows(const console::LineEditor& editor, int step)
    {
        const std::string& text = editor.text();
        if (text.size() > console::LineEditor::maxLength || editor.editCursor() > text.size())
            return ::testing::AssertionFailure() << "step " << step << ": length " << text.size() << ", cursor "
                                                 << editor.editCursor();
        const int row = promptRow();
        if (row == 0)
            return ::testing::AssertionFailure() << "step " << step << ": the prompt is gone";
        // A cell number counts from 0 at the top left: a prompt on row 3 gives 2 * 80 + 26 = 186,
        // and 186 goes back to row 3, column 27.
        const int start = (row - 1) * console::textColumns + promptColumn - 1;
        const int lastCell = console::textWindowRows * console::textColumns;
        // The loop runs to the end of the window, past the line, so characters left behind by an
        // erasure are found too.
        for (int cell = start; cell < lastCell; ++cell) {
            const std::size_t index = static_cast<std::size_t>(cell - start);
            const console::Cell& shown = screen.cell(cell / console::textColumns + 1, cell % console::textColumns + 1);
            const std::uint8_t expected = index < text.size() ? static_cast<std::uint8_t>(text[index]) : ' ';
            const std::uint8_t actual = shown.hasText ? shown.character : ' ';
            if (actual != expected)
                return ::testing::AssertionFailure() << "step " << step << ": index " << index << " shows "
                                                     << int(actual) << " instead of " << int(expected);
        }
        // At the end of a full row this gives column 1 of the next row: cell 240 is row 4, column
        // 1.
        const int cursorCell = start + static_cast<int>(editor.editCursor());
        const TextPosition cursor { cursorCell / console::textColumns + 1, cursorCell % console::textColumns + 1 };
        if (screen.cursor() != cursor)
            return ::testing::AssertionFailure() << "step " << step << ": the cursor is at " << screen.cursor().row
                                                 << "," << screen.cursor().column;
        return ::testing::AssertionSuccess();
    }
};

TEST_P(RandomEditingTest, CellsAlwaysShowTheLineAndTheCursorStaysInRange)
{
    const auto [startRow, seed] = GetParam();
    screen.locate(static_cast<std::int16_t>(startRow), 1);
    screen.printText(prompt26);
    console::LineEditor editor(runtime);
    RandomKeys keys(seed);
    // Keys go straight to the editor, so there is no host script and no wait; the check after each
    // step names the first one that breaks.
    for (int step = 0; step < 3000; ++step) {
        if (keys.pick(0, 9) == 0)
            editor.putGroup(keys.group());
        else
            ASSERT_FALSE(editor.handleKey(keys.next()));
        ASSERT_TRUE(screenShows(editor, step));
    }
}

// Prompt and full line take 26 + 255 = 281 cells, four rows. From row 3 they fit without
// scrolling; from row 23 the prompt climbs to row 21, so it stays in the window.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEditingTest,
    ::testing::Combine(::testing::Values(3, 23), ::testing::Values(1u, 2u, 3u, 4u)),
    testsupport::CasePrinted());

} // namespace
