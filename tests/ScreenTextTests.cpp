// The screen's text as a player pastes it: every row of the 25, the glyphs as Unicode, the
// blanks at a row's end left off, and what is only drawn not taken for text.

#include "tests/support/TestConsole.h"

#include "console/ScreenText.h"

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> rowsOf(const std::string& text)
{
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);)
        rows.push_back(row);
    return rows;
}

TEST(ScreenTextTest, EveryRowAsItsGlyphsWithoutTheBlanksAtItsEnd)
{
    TestConsole test;
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
    screen.locate(1, 3);
    screen.printText("Gr\x81n, gro\xE1  ");
    screen.locate(12, 1);
    screen.printText("\xF0\x01\xF7");
    screen.locate(25, 80);
    screen.printText("x");
    // Drawn into a cell that holds no text: the pixels alone are no character.
    screen.setPixel(4, 44, 15);

    const std::string text = console::screenText(screen);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const std::vector<std::string> rows = rowsOf(text);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "  Grün, groß");
    EXPECT_EQ(rows[5], "");
    EXPECT_EQ(rows[11], "≡☺≈");
    EXPECT_EQ(rows[24], std::string(79, ' ') + "x");
}

TEST(ScreenTextTest, AClearedScreenIsTwentyFiveEmptyRows)
{
    TestConsole test;
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
    screen.printLine("gone");
    screen.clearScreen();
    EXPECT_EQ(console::screenText(screen), std::string(25, '\n'));
}

} // namespace
