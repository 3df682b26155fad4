#include "tests/support/GameTestSupport.h"

#include "console/Font.h"
#include "console/SoundTick.h"

#include <cstdlib>
#include <set>
#include <utility>

using console::TextPosition;

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

constexpr console::Nanoseconds second = 1'000'000'000;

// The green triangle as drawn, before any text is printed over it.
PixelSet triangle()
{
    // A set counts points shared by two lines once: the apex (320, 100) and the corners (260, 160)
    // and (380, 160). Two edges of 61 points and a base of 121 make 243 insertions but 240 pixels.
    PixelSet pixels;
    for (int i = 0; i <= 60; ++i) {
        pixels.insert({ 320 + i, 100 + i });
        pixels.insert({ 260 + i, 160 - i });
    }
    for (int x = 260; x <= 380; ++x)
        pixels.insert({ x, 160 });
    return pixels;
}

bool insideCells(const Pixel& pixel, int row, int firstColumn, int lastColumn)
{
    // Pixels count from 0 and cells from 1, hence the added one. Pixel (292, 128) lies in column
    // 292 / 8 + 1 = 37 of row 17.
    const int column = pixel.first / console::cellSize + 1;
    return pixel.second / console::cellSize + 1 == row && column >= firstColumn && column <= lastColumn;
}

// The pixel that the cell's text alone would give.
std::uint8_t textPixel(const console::Screen& screen, int x, int y)
{
    const console::Cell& cell = screen.cell(y / console::cellSize + 1, x / console::cellSize + 1);
    if (!cell.hasText)
        return 0;
    // Bit 0x80 is the leftmost pixel of a glyph row, so an x with remainder 3 tests 0x10. A clear
    // bit gives 0, the same as a cell without text.
    return (console::glyphRow(cell.character, y % console::cellSize) & (0x80 >> (x % console::cellSize))) ? cell.colour : 0;
}

struct TitleScreenTest : GameTest {
    void showOnce()
    {
        // The key has to be scripted before the run; with none left, the wait for a key ends in
        // ScriptExhausted.
        dismissScreen();
        test.run([&] { game.showTitleScreen(); });
    }
};

TEST_F(TitleScreenTest, FinishedScreen)
{
    showOnce();
    EXPECT_TRUE(matchesGolden(test.screen(), "title-screen"));
    // The picture in the README is made along with the fixture.
    if (std::getenv("MOLVENTARIK_UPDATE_GOLDEN")) {
        EXPECT_TRUE(testsupport::writePng(test.screen(), std::string(GOLDEN_DIR) + "/../../docs/title-screen.png"));
    }
}

TEST_F(TitleScreenTest, CreditLineFillsItsThirtyTwoCellsInLightMagenta)
{
    showOnce();
    for (int column = 12; column <= 43; ++column) {
        const console::Cell& cell = test.screen().cell(17, column);
        EXPECT_TRUE(cell.hasText && cell.colour == 13) << "column " << column;
    }
    // A space would also pass the loop above, so both end cells must hold something else. With
    // column 44 empty, the line spans exactly 43 - 12 + 1 = 32 cells.
    EXPECT_NE(test.screen().cell(17, 12).character, ' ');
    EXPECT_NE(test.screen().cell(17, 43).character, ' ');
    EXPECT_FALSE(test.screen().cell(17, 44).hasText);
}

TEST_F(TitleScreenTest, TriangleIsCutExactlyWhereTheTwoTextLinesCrossIt)
{
    showOnce();
    const console::Screen& screen = test.screen();

    // Each text line meets one edge only. Row 17 covers y 128 to 135 and cuts the left edge at x
    // 292 down to 285; row 19 covers y 144 to 151 and cuts the right edge at x 364 to 371. The
    // opposite edge lies outside the line's columns both times.
    PixelSet cut;
    PixelSet expectedCut;
    for (const Pixel& pixel : triangle())
        if (insideCells(pixel, 17, 12, 43) || insideCells(pixel, 19, 43, 72))
            cut.insert(pixel);
    for (int y = 128; y <= 135; ++y)
        expectedCut.insert({ 260 + (160 - y), y }); // the left edge
    for (int y = 144; y <= 151; ++y)
        expectedCut.insert({ 320 + (y - 100), y }); // the right edge
    ASSERT_EQ(cut, expectedCut);

    PixelSet remaining;
    for (const Pixel& pixel : triangle())
        if (!cut.count(pixel))
            remaining.insert(pixel);
    ASSERT_EQ(remaining.size(), 240u - 16u);
    EXPECT_TRUE(remaining.count({ 320, 100 }) && remaining.count({ 380, 160 }) && remaining.count({ 260, 160 }));

    PixelSet green;
    for (int y = 0; y < console::screenHeight; ++y)
        for (int x = 0; x < console::screenWidth; ++x) {
            // Colour 2 must belong to what is left of the triangle, and any other pixel must be
            // what its cell's text gives, so stray drawing fails one of the two checks.
            if (screen.pixel(x, y) == 2)
                green.insert({ x, y });
            else
                ASSERT_EQ(screen.pixel(x, y), textPixel(screen, x, y)) << "pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(green, remaining);
}

TEST_F(TitleScreenTest, BorderNeverScrollsAndTheCursorEndsBelowTheRequest)
{
    showOnce();
    const console::Screen& screen = test.screen();
    auto isBorder = [&](int row, int column) {
        const console::Cell& cell = screen.cell(row, column);
        return cell.hasText && cell.character == 240 && cell.colour == 6;
    };
    for (int column = 1; column <= 80; ++column) {
        EXPECT_TRUE(isBorder(1, column) && isBorder(23, column)) << "column " << column;
        EXPECT_FALSE(screen.cell(24, column).hasText || screen.cell(25, column).hasText) << "column " << column;
    }
    for (int row = 2; row <= 22; ++row)
        EXPECT_TRUE(isBorder(row, 1) && isBorder(row, 80)) << "row " << row;
    // A scroll would have moved the pixels of the top border away, whatever the cells say.
    for (int x = 0; x < console::screenWidth; ++x)
        for (int y = 0; y < console::cellSize; ++y)
            ASSERT_EQ(screen.pixel(x, y), textPixel(screen, x, y));
    // Cell row 23 ends at pixel row 183, so from 184 down the screen must be blank.
    for (int y = 184; y < console::screenHeight; ++y)
        for (int x = 0; x < console::screenWidth; ++x)
            ASSERT_EQ(screen.pixel(x, y), 0);
    EXPECT_EQ(screen.cursor(), (TextPosition { 23, 1 }));
}

TEST_F(TitleScreenTest, SecondShowingIsIdenticalToTheFirst)
{
    dismissScreen();
    dismissScreen();
    console::Screen first;
    test.run([&] {
        game.showTitleScreen();
        // The screen is copied here because the second showing draws on the same one.
        first = test.screen();
        // What a won game leaves behind: another text colour, a moved pen, another drawing
        // colour and a scrolled screen.
        test.console.setColor(10);
        test.console.draw("C7 F5 L3");
        test.console.locate(24, 1);
        test.console.printLine("Noch ein Spiel (1=ja; 2=nein)? 1");
        game.showTitleScreen();
    });
    EXPECT_EQ(test.screen().pixels(), first.pixels());
    EXPECT_EQ(testsupport::goldenText(test.screen()), testsupport::goldenText(first));
    EXPECT_EQ(test.screen().cursor(), first.cursor());
    // The pen must be back at the triangle's apex, although the drawing between the showings moved
    // it.
    EXPECT_EQ(test.screen().pen(), (console::PenPosition { 320, 100 }));
}

// These two need the melody to take its time: a key pressed during it has to come before the
// wait for a key begins.
TEST_F(TitleScreenTest, KeysDuringTheBorderAndTheMelodyDoNotEndTheWait)
{
    test.host.pressAt(0, console::InputEvent::character('4'));
    test.host.pressAt(5 * second, console::InputEvent::character('2'));
    // Both presses come before the wait begins, so neither ends it, and with no later key in the
    // script the wait throws.
    EXPECT_THROW(test.run([&] { game.showTitleScreen(); }), testsupport::ScriptExhausted);
    ASSERT_EQ(test.host.keyWaitScreens.size(), 1u);
    EXPECT_NE(testsupport::textRow(test.host.keyWaitScreens[0], 22).find("Bitte Taste dr\u00fccken!"), std::string::npos);
    EXPECT_FALSE(test.host.sink.sounds.empty());
    EXPECT_GE(test.host.waits.front(), console::timeOfTick(8372 - 1));
    // Both keys are still stored, so the title screen has neither taken nor dropped them.
    EXPECT_EQ(test.runtime.typeAhead().size(), 2u);
}

TEST_F(TitleScreenTest, KeysDuringTheMelodyAreTheFirstGuess)
{
    // With 50 as the secret, the guess 42 made of the two early keys is too small, which gives the
    // reply checked at the end.
    setClockForSecret(50);
    test.host.pressAt(0, console::InputEvent::character('4'));
    test.host.pressAt(5 * second, console::InputEvent::character('2'));
    dismissScreen(); // the title
    dismissScreen(); // the instructions
    answer("");
    playUntilScriptEnds();
    EXPECT_TRUE(sawScreenStartingWith(1, "                                 SPIELANLEITUNG:"));
    EXPECT_TRUE(sawScreenStartingWith(2, "Bitte raten Sie die Zahl: 42"));
    EXPECT_EQ(row(1), "Bitte raten Sie die Zahl: 42");
    EXPECT_EQ(row(2), "Leider zu klein!");
}

} // namespace
