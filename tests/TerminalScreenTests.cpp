#include "tests/support/TestConsole.h"

#include "console/Cp437.h"
#include "host/terminal/TerminalScreen.h"
#include "tests/support/CaseNames.h"

#include <algorithm>
#include <ostream>
#include <regex>

using host::ColourDepth;
using host::TerminalCell;
using host::TerminalScreen;

namespace {

struct TerminalScreenTest : ::testing::Test {
    TestConsole test;
    // Refers into test and so has to be declared after it.
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();

    // Rows and columns count from 1, as in locate. The cell is worked out from the screen as it is
    // at the time of the call.
    TerminalCell cellAt(int row, int column) { return host::terminalCellOf(screen, row, column); }

    // The cursor's mark in colour 10, from this scan line of the cell down, over an "A" in that
    // colour at the top left and over the blank after it.
    void markACharacterAndABlank(int firstScanLine)
    {
        screen.setColor(10);
        screen.printText("A");
        screen.invertCell({ 1, 1 }, 10, firstScanLine);
        screen.invertCell({ 1, 2 }, 10, firstScanLine);
    }

    // The glyphs of a block of cells, a line per row, as UTF-8.
    std::string glyphs(int firstRow, int lastRow, int firstColumn, int lastColumn)
    {
        // Both bounds are included and the last row ends in a newline too, so an expected text
        // needs one after each row.
        std::string text;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column)
                console::appendUtf8(text, cellAt(row, column).glyph);
            text += '\n';
        }
        return text;
    }
};

TEST_F(TerminalScreenTest, TextShowsItsCharacterInItsColourOnBlack)
{
    screen.setColor(14);
    screen.locate(3, 5);
    screen.printText("\xe1\xf0");
    EXPECT_EQ(cellAt(3, 5), (TerminalCell { U'ß', 14, 0, false }));
    EXPECT_EQ(cellAt(3, 6), (TerminalCell { U'≡', 14, 0, false }));
    // The cell after the text was never printed to: it reports colour 7, not the 14 set for
    // printing.
    EXPECT_EQ(cellAt(3, 7), (TerminalCell { U' ', 7, 0, false }));
}

TEST_F(TerminalScreenTest, CursorMarkOfOverwriteModeShowsTheCellInReverse)
{
    markACharacterAndABlank(0);
    EXPECT_EQ(cellAt(1, 1), (TerminalCell { U'A', 0, 10, false }));
    EXPECT_EQ(cellAt(1, 2).background, 10);
    EXPECT_EQ(cellAt(1, 2).glyph, U' ');
}

TEST_F(TerminalScreenTest, CursorMarkOfInsertModeShowsTheLowerHalf)
{
    markACharacterAndABlank(4);
    EXPECT_EQ(cellAt(1, 1), (TerminalCell { U'A', 10, 0, true }));
    EXPECT_EQ(cellAt(1, 2), (TerminalCell { U'▄', 10, 0, false }));
}

// The title's figure: its edges read as diagonals, its base as a line, in the drawing colour.
TEST_F(TerminalScreenTest, DrawnTriangleReadsAsATriangle)
{
    // F goes down to the right, L to the left and E up to the right. From pixel (320, 100) the
    // base lies at y = 160, in row 160 / 8 + 1 = 21, and runs from x = 260 to 380, which is
    // columns 33 to 48: the sixteen dashes.
    const std::string figure = "F60 L120 E60";
    test.console.draw("C2 X" + test.console.stringRef(figure));
    EXPECT_EQ(glyphs(13, 21, 32, 49),
        "        ╱╲        \n"
        "       ╱╱╲╲       \n"
        "      ╱╱  ╲╲      \n"
        "     ╱╱    ╲╲     \n"
        "    ╱╱      ╲╲    \n"
        "   ╱╱        ╲╲   \n"
        "  ╱╱          ╲╲  \n"
        " ╱╱            ╲╲ \n"
        " ──────────────── \n");
    EXPECT_EQ(cellAt(13, 41).foreground, 2);
    EXPECT_EQ(cellAt(21, 40).foreground, 2);
}

TEST_F(TerminalScreenTest, LonePixelIsADotAndAFilledCellABlock)
{
    // Pixels count from 0 and cells from 1: (3, 3) lies in cell (1, 1), and rows 8 to 15 of pixels
    // belong to text row 2.
    screen.setPixel(3, 3, 4);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            screen.setPixel(x, y, 9);
    EXPECT_EQ(cellAt(1, 1), (TerminalCell { U'·', 4, 0, false }));
    EXPECT_EQ(cellAt(2, 1).background, 9);
}

struct TerminalFrameTest : TerminalScreenTest {
    TerminalScreen terminal { ColourDepth::Palette256 };
};

TEST_F(TerminalFrameTest, SecondFrameWritesOnlyTheCellThatChanged)
{
    screen.printText("Hallo");
    const std::string first = terminal.frame(screen);
    EXPECT_NE(first.find("Hallo"), std::string::npos);
    // Nothing has changed since the last frame, so nothing at all is written, not even a cursor
    // movement.
    EXPECT_EQ(terminal.frame(screen), "");
    screen.locate(2, 3);
    screen.printText("x");
    // The exact bytes: go to row 2, column 3, set the foreground, write the character. Colour 231
    // is 16 + 36 × 5 + 6 × 5 + 5, the white corner of the 256-colour cube. The background is not
    // sent.
    EXPECT_EQ(terminal.frame(screen), "\x1b[2;3H\x1b[38;5;231mx");
}

TEST_F(TerminalFrameTest, ScreenSmallerThanTheTerminalIsCentred)
{
    // 20 spare columns and 6 spare rows are halved: the picture's corner is at row 3 + 1 = 4,
    // column 10 + 1 = 11.
    terminal.setSize(100, 31);
    screen.printText("a");
    EXPECT_NE(terminal.frame(screen).find("\x1b[4;11H"), std::string::npos);
}

TEST_F(TerminalFrameTest, TooSmallTerminalSaysSoAndShowsThePictureOnceItGrows)
{
    screen.printText("Hallo");
    terminal.setSize(70, 24);
    const std::string message = terminal.frame(screen);
    EXPECT_NE(message.find("80 \xc3\x97 24"), std::string::npos);
    EXPECT_NE(message.find("70 \xc3\x97 24"), std::string::npos);
    EXPECT_EQ(message.find("Hallo"), std::string::npos);
    // Printed while the message is showing: the message stays as it is, so frame writes nothing,
    // but the change must not be lost for the later redraw.
    screen.printText("!");
    EXPECT_EQ(terminal.frame(screen), "");
    terminal.setSize(80, 25);
    const std::string picture = terminal.redraw();
    EXPECT_NE(picture.find("Hallo!"), std::string::npos);
}

// The most common size: everything but row 25, which the game leaves empty; 79 × 24 is too
// small.
TEST_F(TerminalFrameTest, TerminalOf80By24ShowsAllButTheBottomRow)
{
    screen.locate(24, 1);
    screen.printText("Zeile 24");
    screen.locate(25, 1);
    screen.printText("Zeile 25");
    terminal.setSize(80, 24);
    const std::string picture = terminal.frame(screen);
    // Row 24 of the screen lands in row 24 of the terminal, so it is the bottom row that is
    // dropped and the picture isn't shifted up.
    EXPECT_NE(picture.find("\x1b[24;1H"), std::string::npos) << picture;
    EXPECT_NE(picture.find("Zeile 24"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("\x1b[25;"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("Zeile 25"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("at least"), std::string::npos) << picture;
    terminal.setSize(79, 24);
    EXPECT_NE(terminal.redraw().find("at least 80 \xc3\x97 24"), std::string::npos);
}

TEST_F(TerminalFrameTest, MessageFitsANarrowTerminal)
{
    terminal.setSize(20, 10);
    const std::string message = terminal.redraw();
    // The message starts after the sequence that homes the cursor, which is three bytes long.
    const std::string text = message.substr(message.find("\x1b[H") + 3);
    std::size_t lines = 0;
    std::size_t start = 0;
    // With <= the last line, which has no line break after it, is counted as well; start then
    // moves to size + 2 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Counts columns, not bytes: continuation bytes of UTF-8 have the form 10xxxxxx and are
        // skipped, so × counts once.
        EXPECT_LE(std::count_if(line.begin(), line.end(), [](char byte) { return (byte & 0xC0) != 0x80; }), 20) << line;
        ++lines;
        start = end + 2;
    }
    // The lower bound shows that the text really was wrapped, the upper one that it fits in the
    // ten rows.
    EXPECT_GT(lines, 3u);
    EXPECT_LE(lines, 10u);
}

// Too small for the whole message: it stops at the last row rather than scroll its start away,
// and a word wider than the terminal is cut at its edge.
TEST_F(TerminalFrameTest, MessageInATinyTerminalKeepsItsStart)
{
    terminal.setSize(10, 5);
    const std::string message = terminal.redraw();
    const std::string text = message.substr(message.find("\x1b[H") + 3);
    // Words go on a line while it stays within 10 columns: "of at least" would be 11, so "least"
    // moves down. No line break follows the fifth line, as it would scroll the terminal.
    EXPECT_EQ(text, "Molventari\r\nneeds a\r\nterminal\r\nof at\r\nleast 80 \xc3\x97");
}

struct ColourCase {
    ColourDepth depth;
    std::string foreground; // of colour 6, brown
    std::string background; // of colour 9, light blue
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.foreground; }

// Takes WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
struct TerminalColourTest : TerminalScreenTest, ::testing::WithParamInterface<ColourCase> { };

TEST_P(TerminalColourTest, PaletteColoursInEachDepth)
{
    TerminalScreen terminal(GetParam().depth);
    screen.setColor(6);
    screen.printText("b");
    // Fills the cell right of the letter, row 1 and column 2, to get a background in colour 9.
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            screen.setPixel(x, y, 9);
    const std::string bytes = terminal.frame(screen);
    // The semicolons on both sides make sure that a short code such as 33 is a whole parameter and
    // not part of another number.
    EXPECT_NE(bytes.find(";" + GetParam().foreground + ";"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find(GetParam().background), std::string::npos) << bytes;
}

// In 256 colours brown, 170;85;0, becomes 16 + 36 × 3 + 6 × 1 + 0 = 130 and light blue 16 + 36 × 1
// + 6 × 1 + 5 = 63. In sixteen colours the bright background is 100 + 4, in eight the plain 40 +
// 4.
INSTANTIATE_TEST_SUITE_P(Depths, TerminalColourTest,
    ::testing::Values(ColourCase { ColourDepth::TrueColour, "38;2;170;85;0", "48;2;85;85;255" },
        ColourCase { ColourDepth::Palette256, "38;5;130", "48;5;63" },
        ColourCase { ColourDepth::Palette16, "33", "104" },
        // Light blue has no background of its own in eight colours: blue stands for it.
        ColourCase { ColourDepth::Palette8, "22;33", "44" }),
    testsupport::CasePrinted());

// Eight colours: the bright ones as bold, and bold off again for a dark one.
TEST_F(TerminalScreenTest, EightColoursShowTheBrightOnesAsBold)
{
    TerminalScreen terminal(ColourDepth::Palette8);
    screen.setColor(14);
    screen.printText("g");
    screen.setColor(2);
    screen.printText("d");
    const std::string bytes = terminal.frame(screen);
    // Colour 14 is yellow, bold 1 with 33. For the green letter 22 has to come before 32, or bold
    // would carry over from the letter before.
    EXPECT_NE(bytes.find(";1;33;40mg"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("22;32md"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("38;5;"), std::string::npos) << bytes;
}

// No colours at all: none are asked for, and a coloured background is reverse video.
TEST_F(TerminalScreenTest, MonochromeWritesNoColoursAndReversesACursorMark)
{
    TerminalScreen terminal(ColourDepth::Monochrome);
    screen.setColor(10);
    screen.printText("A");
    screen.invertCell({ 1, 1 }, 10, 0);
    const std::string bytes = terminal.frame(screen);
    EXPECT_NE(bytes.find(";7mA"), std::string::npos) << bytes;
    // Looks for a sequence whose last parameter is between 30 and 49, the range of the colour
    // codes.
    EXPECT_FALSE(std::regex_search(bytes, std::regex("\x1b\\[[0-9;]*[34][0-9]m"))) << bytes;
}

struct DepthCase {
    const char* colorTerm;
    const char* term;
    ColourDepth expected;
};

// Puts a dash for a null pointer, which must not be streamed as a string.
void PrintTo(const DepthCase& c, std::ostream* out)
{
    *out << (c.colorTerm ? c.colorTerm : "-") << " " << (c.term ? c.term : "-");
}

struct ColourDepthTest : ::testing::TestWithParam<DepthCase> { };

// Goes by the two strings alone: a plain xterm counts as 256 colours here, whereas
// terminalAbilitiesOf gives it eight.
TEST_P(ColourDepthTest, TerminalsDescriptionDecides)
{
    EXPECT_EQ(host::colourDepthOf(GetParam().colorTerm, GetParam().term), GetParam().expected);
}

// A colorTerm of truecolor or 24bit wins over the terminal's name, even for linux. With neither
// string given, 256 colours are assumed.
INSTANTIATE_TEST_SUITE_P(Terminals, ColourDepthTest,
    ::testing::Values(DepthCase { "truecolor", "xterm-256color", ColourDepth::TrueColour },
        DepthCase { "24bit", "linux", ColourDepth::TrueColour },
        DepthCase { nullptr, "xterm-256color", ColourDepth::Palette256 },
        DepthCase { nullptr, "tmux-256color", ColourDepth::Palette256 },
        DepthCase { nullptr, "xterm", ColourDepth::Palette256 },
        DepthCase { nullptr, nullptr, ColourDepth::Palette256 },
        DepthCase { "", "linux", ColourDepth::Palette16 },
        DepthCase { nullptr, "vt100", ColourDepth::Palette16 }),
    testsupport::CasePrinted());

} // namespace
