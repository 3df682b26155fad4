#include "tests/support/TestConsole.h"

#include "console/Cp437.h"
#include "console/Font.h"
#include "console/NumberFormat.h"
#include "tests/support/CaseNames.h"

using console::TextPosition;

namespace {

struct ScreenTest : ::testing::Test {
    TestConsole test;
    // Initialised from test, so test has to be declared first: members are initialised in the
    // order of their declaration.
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();

    // Marks rows 1 and 25 so that a scroll shows: row 1's text moves away, row 25's stays.
    void markTopAndBottom()
    {
        screen.locate(1, 1);
        screen.printText("top");
        screen.locate(25, 1);
        // Printed without an end of line, which on row 25 would scroll the window and carry the
        // mark in row 1 away.
        screen.printText("bottom");
    }
    // Row 1 is empty after the first scroll and stays so after more. The callers pin down the
    // number by checking which row their own text ended in.
    bool scrolledOnce() { return test.row(1).empty() && test.row(25) == "bottom"; }
    bool notScrolled() { return test.row(1) == "top" && test.row(25) == "bottom"; }
};

TEST_F(ScreenTest, EnteringModeEightStartsBlankWithWhiteTextAndCentredPen)
{
    EXPECT_EQ(screen.mode(), console::ScreenMode::Graphics);
    EXPECT_TRUE(test.host.inGraphicsMode);
    EXPECT_EQ(screen.foreground(), 15);
    EXPECT_EQ(screen.cursor(), (TextPosition { 1, 1 }));
    // The middle of the 640 by 200 pixels.
    EXPECT_EQ(screen.pen(), (console::PenPosition { 320, 100 }));
    for (auto pixel : screen.pixels())
        ASSERT_EQ(pixel, 0);
}

TEST_F(ScreenTest, ModeEightAgainChangesNothing)
{
    // Colour, cursor, picture and pen are all moved off their starting values first, so that a
    // reset of any one of them would show.
    screen.setColor(4);
    screen.printText("abc");
    screen.setPixel(5, 150, 2);
    screen.setPen({ 10, 20 });
    const auto pixels = screen.pixels();
    screen.setScreenMode(8);
    EXPECT_EQ(screen.pixels(), pixels);
    EXPECT_EQ(screen.cursor(), (TextPosition { 1, 4 }));
    EXPECT_EQ(screen.foreground(), 4);
    EXPECT_EQ(screen.pen(), (console::PenPosition { 10, 20 }));
}

TEST_F(ScreenTest, ClearScreenErasesDrawingAndResetsCursorAndPenButNotColour)
{
    screen.setColor(13);
    screen.printLine("text");
    screen.setPixel(639, 199, 2);
    screen.setPen({ 1, 2 });
    screen.clearScreen();
    for (auto pixel : screen.pixels())
        ASSERT_EQ(pixel, 0);
    EXPECT_EQ(screen.pen(), (console::PenPosition { 320, 100 }));
    EXPECT_EQ(screen.cursor(), (TextPosition { 1, 1 }));
    EXPECT_EQ(screen.foreground(), 13);
}

TEST_F(ScreenTest, CharacterInColumnEightyThenEndOfLineMovesOneRowOnly)
{
    // If column 80 wrapped at once, the end of line would move a second row down. The loop stops
    // at row 23 because an end of line on row 24 scrolls instead of moving the cursor to the next
    // row.
    for (int row = 1; row <= 23; ++row) {
        screen.locate(static_cast<std::int16_t>(row), 80);
        screen.printLine("x");
        EXPECT_EQ(screen.cell(row, 80).character, 'x') << "row " << row;
        EXPECT_EQ(screen.cursor(), (TextPosition { row + 1, 1 })) << "row " << row;
    }
}

TEST_F(ScreenTest, BorderCornerOnRowTwentyThreeDoesNotScroll)
{
    markTopAndBottom();
    screen.locate(23, 80);
    // Moving two rows from here would pass row 24 and scroll, which the marks would show.
    screen.printLine("x");
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 1 }));
    EXPECT_TRUE(notScrolled());
}

TEST_F(ScreenTest, ColumnEightyOnRowTwentyFourWaitsInColumnEightyOneUntilTheNextCharacter)
{
    markTopAndBottom();
    screen.locate(24, 80);
    screen.printText("a");
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 81 }));
    EXPECT_TRUE(notScrolled());
    screen.printText("b");
    // Only this second character carries out the pending wrap. The scroll lifts 'a' from row 24 to
    // row 23, and 'b' lands at the start of the emptied row 24.
    EXPECT_TRUE(scrolledOnce());
    EXPECT_EQ(screen.cell(23, 80).character, 'a');
    EXPECT_EQ(screen.cell(24, 1).character, 'b');
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 2 }));
}

TEST_F(ScreenTest, FullLineOnRowTwentyFourScrollsExactlyOnce)
{
    markTopAndBottom();
    screen.locate(24, 1);
    screen.printLine(std::string(80, '='));
    EXPECT_TRUE(scrolledOnce());
    // The 80th character leaves the cursor waiting, and the end of line then uses up that wait
    // with a single scroll. Two scrolls would have put the line in row 22.
    EXPECT_EQ(test.row(23), std::string(80, '='));
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 1 }));
}

TEST_F(ScreenTest, EndOfLineOnRowTwentyFiveScrollsTheWindowAndKeepsRowTwentyFive)
{
    screen.locate(24, 1);
    screen.printText("row 24");
    screen.locate(25, 1);
    screen.printLine("on 25");
    EXPECT_EQ(test.row(23), "row 24");
    EXPECT_EQ(test.row(25), "on 25");
    // Row 25 lies outside the scrolling window, so the cursor does not stay there after the end of
    // line but returns to row 24, the window's last row.
    EXPECT_EQ(screen.cursor(), (TextPosition { 24, 1 }));
    // Scrolling moved the pixels: row 24's text is now in pixel rows 176–183, row 24 is blank.
    for (int x = 0; x < console::screenWidth; ++x)
        for (int y = 184; y < 192; ++y)
            ASSERT_EQ(screen.pixel(x, y), 0);
}

TEST_F(ScreenTest, ScrollMovesDrawnPixelsTooAndClearsRowTwentyFour)
{
    screen.setPixel(100, 8, 2);  // text row 2
    screen.setPixel(101, 190, 3); // text row 24
    screen.setPixel(102, 195, 4); // text row 25
    screen.locate(24, 1);
    screen.printLine("");
    // A text row is 8 pixels high, so the scroll takes 8 off y: 8 becomes 0 and 190 becomes 182.
    // Row 25 begins at y = 192, which is why the pixel at 195 stays.
    EXPECT_EQ(screen.pixel(100, 0), 2);
    EXPECT_EQ(screen.pixel(101, 182), 3);
    EXPECT_EQ(screen.pixel(101, 190), 0);
    EXPECT_EQ(screen.pixel(102, 195), 4);
}

struct FitCase {
    int startColumn;
    int length;
    TextPosition first; // where the item's first byte lands
    // Column 81 here means that the item ended in column 80 and the wrap is still pending.
    TextPosition after; // the cursor after printText
    friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.length << " bytes from column " << c.startColumn; }
};

class FitTest : public ScreenTest, public ::testing::WithParamInterface<FitCase> { };

TEST_P(FitTest, ItemThatDoesNotFitStartsOnTheNextRowUnlessInColumnOne)
{
    const FitCase c = GetParam();
    screen.locate(5, static_cast<std::int16_t>(c.startColumn));
    screen.printText(std::string(static_cast<std::size_t>(c.length), 'x'));
    EXPECT_TRUE(screen.cell(c.first.row, c.first.column).hasText);
    // An empty cell to the left proves that the item begins here and not earlier. Column 1 has no
    // such neighbour to look at.
    if (c.first.column > 1) {
        EXPECT_FALSE(screen.cell(c.first.row, c.first.column - 1).hasText);
    }
    EXPECT_EQ(screen.cursor(), c.after);
}

// An item fits if start + length - 1 is at most 80: 51 + 30 - 1 = 80 stays, 52 + 30 - 1 = 81 moves
// down whole. From column 1 moving would gain nothing, so 100 bytes fill row 5 and put 20 into row
// 6, with the cursor in column 21.
INSTANTIATE_TEST_SUITE_P(Table, FitTest,
    ::testing::Values(FitCase { 60, 30, { 6, 1 }, { 6, 31 } },  // does not fit: next row
        FitCase { 51, 30, { 5, 51 }, { 5, 81 } },                 // fits exactly, ends in column 80
        FitCase { 52, 30, { 6, 1 }, { 6, 31 } },                  // one too many
        FitCase { 1, 100, { 5, 1 }, { 6, 21 } },                  // from column 1: never moved, wraps
        FitCase { 80, 1, { 5, 80 }, { 5, 81 } },                  // one byte fits into column 80
        FitCase { 81 - 1, 2, { 6, 1 }, { 6, 3 } }),
    testsupport::CasePrinted());

TEST_F(ScreenTest, EmptyItemNeverMovesTheCursor)
{
    screen.locate(5, 80);
    screen.printText("x");
    // The wrap is pending in column 81, and an item without characters must not set it off.
    screen.printText("");
    EXPECT_EQ(screen.cursor(), (TextPosition { 5, 81 }));
}

TEST_F(ScreenTest, TextReplacesWholeCellsOfADrawing)
{
    // A diagonal through cells (1,1)…(3,3), then a blank and a letter printed over two of them.
    for (int i = 0; i < 24; ++i)
        screen.setPixel(i, i, 2);
    screen.locate(1, 1);
    screen.printText(" ");
    screen.locate(2, 2);
    screen.printText("A");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.pixel(x, y), 0);
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) {
            // The highest bit of a glyph row is its leftmost pixel: x = 8 tests 0x80 and x = 15
            // tests 0x01. Where the bit is clear the pixel must be 0, so the diagonal beneath the
            // letter is gone too.
            const bool glyph = console::glyphRow('A', y - 8) & (0x80 >> (x - 8));
            ASSERT_EQ(screen.pixel(x, y), glyph ? 15 : 0) << x << "," << y;
        }
    EXPECT_EQ(screen.pixel(20, 20), 2); // the third cell was not written
}

TEST_F(ScreenTest, SecretAfterTheLossTextHasTwoBlanksBeforeIt)
{
    screen.printText("Die gesuchte Zahl war die ");
    screen.printNumberLine(42);
    // The text fills columns 1 to 26 and the number prints as " 42 " from column 27. Its blank in
    // place of a sign follows the text's own last blank, so the digits start in column 28.
    EXPECT_EQ(screen.cell(1, 28).character, '4');
    EXPECT_EQ(screen.cell(1, 29).character, '2');
    EXPECT_EQ(test.row(1), "Die gesuchte Zahl war die  42");
    EXPECT_TRUE(screen.cell(1, 30).hasText); // the trailing blank was written
    EXPECT_EQ(screen.cursor(), (TextPosition { 2, 1 }));
}

struct NumberCase {
    float value;
    const char* printed;
    friend void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.value << " as \"" << c.printed << '"'; }
};

class NumberFormatTest : public ::testing::TestWithParam<NumberCase> { };

TEST_P(NumberFormatTest, Formats)
{
    EXPECT_EQ(console::formatNumber(GetParam().value), GetParam().printed);
}

// A number starts with a blank or a minus and ends with a blank, has no 0 before the point and at
// most seven digits. Beyond that it takes an exponent: 12345678 becomes 1.234568E+07, and
// 0.00000015 would need eight places. 1234568.5 tells half up from rounding to even, which would
// give 1234568. The largest float is 3.4028234…E+38, so its eighth digit, 4, rounds down.
INSTANTIATE_TEST_SUITE_P(Table, NumberFormatTest,
    ::testing::Values(NumberCase { 1, " 1 " }, NumberCase { 42, " 42 " }, NumberCase { 100, " 100 " },
        NumberCase { 0, " 0 " }, NumberCase { -0.0f, " 0 " }, NumberCase { -3, "-3 " }, NumberCase { 0.5f, " .5 " },
        NumberCase { 2.5f, " 2.5 " }, NumberCase { 1.0f / 3.0f, " .3333333 " }, NumberCase { 1234567, " 1234567 " },
        NumberCase { 12345678, " 1.234568E+07 " }, NumberCase { 10000000, " 1E+07 " },
        NumberCase { 0.0000001f, " .0000001 " }, NumberCase { 0.00000015f, " 1.5E-07 " },
        // The eighth digit decides, half up, and a carry through all seven digits.
        NumberCase { 1234567.5f, " 1234568 " }, NumberCase { 1234568.5f, " 1234569 " },
        NumberCase { 9999999.5f, " 1E+07 " }, NumberCase { 0.99999994f, " .9999999 " }, NumberCase { -99999999.0f, "-1E+08 " },
        NumberCase { 3.4028235e38f, " 3.402823E+38 " }, NumberCase { 1e-30f, " 1E-30 " },
        NumberCase { 0.001f, " .001 " }, NumberCase { 123.456f, " 123.456 " }),
    testsupport::CaseNumbered());

TEST_F(ScreenTest, CharOfGivesOneByte)
{
    EXPECT_EQ(test.console.charOf(240), "\xf0");
    // Byte 0 has to be a character of the string, not its end, so the length is checked rather
    // than the text.
    EXPECT_EQ(test.console.charOf(0).size(), 1u);
}

struct IllegalCase {
    const char* name;
    std::function<void(console::Console&)> call;
    friend void PrintTo(const IllegalCase& c, std::ostream* os) { *os << c.name; }
};

class IllegalArgumentTest : public ::testing::TestWithParam<IllegalCase> { };

TEST_P(IllegalArgumentTest, StopsWithIllegalFunctionCallAndStatusOne)
{
    TestConsole test;
    test.host.pressModifier(); // not a key event: does not end the final wait
    test.host.type("x");
    const int status = test.run([&] {
        test.console.clearScreen();
        test.console.setScreenMode(8);
        GetParam().call(test.console);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test.row(2), "Illegal function call in line 1 of module MOLVEN   at address 0000:0000");
    EXPECT_EQ(test.row(4), "Hit any key to return to system");
    // The script is used up only if the final wait really took the typed x.
    EXPECT_TRUE(test.host.scriptDone());
    EXPECT_TRUE(test.host.displayRestored);
}

// Rows and columns are tried one step outside both ends, 0 and 26, 0 and 81, since the neighbours
// 1, 25 and 80 are legal in the tests above.
INSTANTIATE_TEST_SUITE_P(Table, IllegalArgumentTest,
    ::testing::Values(IllegalCase { "colour16", [](console::Console& c) { c.setColor(16); } },
        IllegalCase { "colourNegative", [](console::Console& c) { c.setColor(-1); } },
        IllegalCase { "row0", [](console::Console& c) { c.locate(0, 1); } },
        IllegalCase { "row26", [](console::Console& c) { c.locate(26, 1); } },
        IllegalCase { "column81", [](console::Console& c) { c.locate(1, 81); } },
        IllegalCase { "column0", [](console::Console& c) { c.locate(1, 0); } },
        IllegalCase { "charOf256", [](console::Console& c) { c.charOf(256); } },
        IllegalCase { "charOfNegative", [](console::Console& c) { c.charOf(-1); } },
        IllegalCase { "mode1", [](console::Console& c) { c.setScreenMode(1); } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ErrorReport, RedirectedOutputEndsWithoutWaitingForAKey)
{
    TestConsole test;
    // No key is scripted here, and the prompt in row 4 must be missing as well.
    test.host.setOutputRedirected(true);
    const int status = test.run([&] {
        test.console.setScreenMode(8);
        test.console.setColor(99);
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test.row(2), "Illegal function call in line 1 of module MOLVEN   at address 0000:0000");
    EXPECT_EQ(test.row(3), "");
    EXPECT_EQ(test.row(4), "");
}

TEST(CharacterSet, GlyphsOfTheGameAreThere)
{
    // ≡ is three bars: three rows set across the cell, the others empty.
    int fullRows = 0;
    // A bar may leave a pixel free at the right or at both sides of the cell, so 0xFE and 0x7E
    // count as full rows besides 0xFF.
    for (int row = 0; row < 8; ++row)
        fullRows += console::glyphRow(0xF0, row) == 0xFF || console::glyphRow(0xF0, row) == 0xFE || console::glyphRow(0xF0, row) == 0x7E;
    EXPECT_EQ(fullRows, 3);
    // ü has two dots on top of a u; ß differs from B.
    EXPECT_NE(console::glyphRow(0x81, 0) | console::glyphRow(0x81, 1), 0);
    EXPECT_NE(console::glyphRow(0xE1, 7) | console::glyphRow(0xE1, 6), console::glyphRow('B', 7) | console::glyphRow('B', 6));
    EXPECT_EQ(console::glyphRow(' ', 3), 0);
}

TEST(CharacterSet, UnicodeTableRoundTrips)
{
    EXPECT_EQ(console::unicodeOf(0xF0), U'≡');
    EXPECT_EQ(console::unicodeOf(0xF7), U'≈');
    EXPECT_EQ(console::unicodeOf(0x81), U'ü');
    EXPECT_EQ(console::unicodeOf(0xE1), U'ß');
    EXPECT_EQ(console::unicodeOf(0x01), U'☺');
    EXPECT_EQ(console::unicodeOf(0x7F), U'⌂');
    // The round trip fails if two codes share a Unicode character, because the way back could
    // return only one of them. Code 0 is left out. The counter is an int, as a byte could never
    // reach 256 and end the loop.
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(console::cp437Of(console::unicodeOf(static_cast<std::uint8_t>(code))), code) << code;
    EXPECT_FALSE(console::cp437Of(U'€').has_value());
    // The byte 0xE1 becomes the two UTF-8 bytes of ß. It stands last in the literal because a hex
    // escape would swallow any hex digits after it.
    EXPECT_EQ(console::utf8Of("gro\xe1"), "groß");
}

} // namespace
