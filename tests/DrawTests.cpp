#include "tests/support/TestConsole.h"

#include <map>
#include <ostream>
#include <utility>
#include <vector>

using console::PenPosition;

namespace {

using PixelMap = std::map<std::pair<int, int>, int>;

// Every pixel that is not colour 0, with its colour.
PixelMap setPixels(const console::Screen& screen)
{
    PixelMap set;
    for (int y = 0; y < console::screenHeight; ++y)
        for (int x = 0; x < console::screenWidth; ++x)
            if (screen.pixel(x, y) != 0)
                set[{ x, y }] = screen.pixel(x, y);
    return set;
}

// One expected line: `length` steps of (dx, dy) from where the previous one ended.
struct Stroke {
    int dx;
    int dy;
    int length;
    int colour;
};

// What the strokes show on the screen, walked pixel by pixel and cut at the edges.
PixelMap strokePixels(PenPosition start, const std::vector<Stroke>& strokes)
{
    PixelMap expected;
    int x = start.x;
    int y = start.y;
    for (const Stroke& stroke : strokes) {
        // Both ends count, so a length of 3 covers 4 pixels and a length of 0 still covers one.
        // The joint between two strokes is visited twice and keeps the later stroke's colour.
        for (int i = 0; i <= stroke.length; ++i) {
            const int px = x + i * stroke.dx;
            const int py = y + i * stroke.dy;
            // Skips the pixel but goes on with the line, because a line that starts off screen may
            // still come into view.
            if (px < 0 || px >= console::screenWidth || py < 0 || py >= console::screenHeight)
                continue;
            // setPixels leaves colour 0 out of its map, so an erased pixel has to be removed here;
            // storing it as 0 would make the maps differ.
            if (stroke.colour == 0)
                expected.erase({ px, py });
            else
                expected[{ px, py }] = stroke.colour;
        }
        // The pen moves the full length even where the line was cut: from x = 5, twenty steps left
        // end at -15, and the next stroke starts there.
        x += stroke.length * stroke.dx;
        y += stroke.length * stroke.dy;
    }
    return expected;
}

struct DrawCase {
    const char* name;
    PenPosition start;
    std::string macro;
    std::vector<Stroke> strokes;
    // Lit pixels left after overlaps, erasing and clipping. It is written out by hand, so a
    // mistake shared by draw and strokePixels would still show.
    std::size_t pixelCount;
    PenPosition end;
    friend void PrintTo(const DrawCase& c, std::ostream* os)
    {
        *os << '"' << c.macro << "\" from (" << c.start.x << ", " << c.start.y << ")";
    }
};

class DrawTest : public ::testing::TestWithParam<DrawCase> { };

TEST_P(DrawTest, SetsTheLinePixelsAndMovesThePen)
{
    const DrawCase& c = GetParam();
    TestConsole test;
    // The pen is placed directly rather than by a macro, which lets a case start off screen, as at
    // (-10, 50).
    TestConsole::inGraphicsMode(test).screen().setPen(c.start);
    test.console.draw(c.macro);
    const PixelMap drawn = setPixels(test.screen());
    EXPECT_EQ(drawn.size(), c.pixelCount);
    EXPECT_EQ(drawn, strokePixels(c.start, c.strokes));
    EXPECT_EQ(test.screen().pen(), c.end);
}

// Also where the pen stands after clearScreen, and where the DrawingTest figures start without
// placing it.
constexpr PenPosition centre { 320, 100 };

// Shared pixels count once. The triangle's lines cover 61 + 121 + 61 = 243 pixels, less its three
// corners, which gives 240. In lowerCaseBlanksAndTabs the final e1 ends on (321, 101), already lit
// by f2, so it adds nothing to the 5.
INSTANTIATE_TEST_SUITE_P(Commands, DrawTest,
    ::testing::Values(
        DrawCase { "downRight", centre, "C1F3", { { 1, 1, 3, 1 } }, 4, { 323, 103 } },
        DrawCase { "left", centre, "C1L5", { { -1, 0, 5, 1 } }, 6, { 315, 100 } },
        DrawCase { "upRight", centre, "C1E2", { { 1, -1, 2, 1 } }, 3, { 322, 98 } },
        DrawCase { "zeroLengthIsOnePixel", centre, "C1F0", { { 1, 1, 0, 1 } }, 1, centre },
        DrawCase { "whiteUntilAColourIsSet", centre, "L2", { { -1, 0, 2, 15 } }, 3, { 318, 100 } },
        DrawCase { "colourChangesBetweenLines", centre, "C4F2C12L2", { { 1, 1, 2, 4 }, { -1, 0, 2, 12 } }, 5, { 320, 102 } },
        DrawCase { "colourZeroErases", centre, "C3L4C0F0", { { -1, 0, 4, 3 }, { 1, 1, 0, 0 } }, 4, { 316, 100 } },
        DrawCase { "leadingZeros", centre, "C1F007", { { 1, 1, 7, 1 } }, 8, { 327, 107 } },
        DrawCase { "triangle", centre, "C2F60 L120 E60", { { 1, 1, 60, 2 }, { -1, 0, 120, 2 }, { 1, -1, 60, 2 } }, 240, centre },
        DrawCase { "lowerCaseBlanksAndTabs", centre, " \tc5 f2\t\tl2  e1 \t", { { 1, 1, 2, 5 }, { -1, 0, 2, 5 }, { 1, -1, 1, 5 } }, 5,
            { 321, 101 } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The end position is the unclipped one in each case. In comesBackFromOffScreen, L20 lights x = 5
// down to 0, 6 pixels, and leaves the pen at (-15, 50); F30 then enters at (0, 65) and lights 16
// more up to (15, 80). The longest number lights x = 320 down to 0, which is 321 pixels.
INSTANTIATE_TEST_SUITE_P(Clipping, DrawTest,
    ::testing::Values(
        DrawCase { "rightEdge", { 630, 50 }, "C1F20", { { 1, 1, 20, 1 } }, 10, { 650, 70 } },
        DrawCase { "bottomEdge", { 100, 190 }, "C1F20", { { 1, 1, 20, 1 } }, 10, { 120, 210 } },
        DrawCase { "topEdge", { 100, 5 }, "C1E20", { { 1, -1, 20, 1 } }, 6, { 120, -15 } },
        DrawCase { "leftEdge", { 5, 50 }, "C1L20", { { -1, 0, 20, 1 } }, 6, { -15, 50 } },
        DrawCase { "bottomRightCorner", { 630, 195 }, "C1F20", { { 1, 1, 20, 1 } }, 5, { 650, 215 } },
        DrawCase { "comesBackFromOffScreen", { 5, 50 }, "C1L20F30", { { -1, 0, 20, 1 }, { 1, 1, 30, 1 } }, 6 + 16, { 15, 80 } },
        DrawCase { "entersFromTheLeft", { -10, 50 }, "C1F20", { { 1, 1, 20, 1 } }, 11, { 10, 70 } },
        DrawCase { "wholeLineOffScreen", { 700, 50 }, "C1L50", {}, 0, { 650, 50 } },
        DrawCase { "longestNumber", centre, "C1L32767", { { -1, 0, 32767, 1 } }, 321, { 320 - 32767, 100 } }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct DrawingTest : ::testing::Test {
    TestConsole test;
    // Must stay declared after test: members are initialised in declaration order, and this
    // initialiser uses test to switch it to graphics mode.
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
};

// The pen goes (320, 100) to (319, 100), then by the referenced F2 to (321, 102), then by the last
// L1 to (320, 102). Colour 3 carries into the referenced text and out again.
TEST_F(DrawingTest, ReferenceRunsTheVariableInPlaceAndReadingResumesAfterIt)
{
    const std::string figure = "F2";
    test.console.draw("C3L1X" + test.console.stringRef(figure) + "L1");
    EXPECT_EQ(setPixels(screen), strokePixels(centre, { { -1, 0, 1, 3 }, { 1, 1, 2, 3 }, { -1, 0, 1, 3 } }));
    EXPECT_EQ(screen.pen(), (PenPosition { 320, 102 }));
}

// inner changes after both references are built, so a reference that had copied its text would
// draw F9 instead of f1. The referenced strings must therefore still exist when draw runs.
TEST_F(DrawingTest, ReferencesNestAndTheVariableIsReadWhenXRuns)
{
    std::string inner = "F9";
    const std::string outer = "C6E1 X" + test.console.stringRef(inner) + " L1";
    const std::string macro = "x" + test.console.stringRef(outer);
    inner = "f1";
    test.console.draw(macro);
    EXPECT_EQ(setPixels(screen), strokePixels(centre, { { 1, -1, 1, 6 }, { 1, 1, 1, 6 }, { -1, 0, 1, 6 } }));
    EXPECT_EQ(screen.pen(), (PenPosition { 321, 100 }));
}

// Only the pen goes back to the centre on clearScreen; the drawing colour outlives it, as F0 still
// draws in 9 without naming a colour.
TEST_F(DrawingTest, PenAndDrawingColourLastBetweenCallsUntilTheScreenIsCleared)
{
    test.console.draw("C9F10");
    test.console.draw("L10");
    EXPECT_EQ(screen.pen(), (PenPosition { 320, 110 }));
    EXPECT_EQ(screen.pixel(325, 110), 9);
    test.console.clearScreen();
    EXPECT_EQ(screen.pen(), centre);
    test.console.draw("F0");
    EXPECT_EQ(screen.pixel(320, 100), 9);
}

// Each colour is changed while the other is in use: L1 still draws in 2 after setColor(11), and
// the printed M takes 11 although the macro chose 2.
TEST_F(DrawingTest, DrawingColourIsNotTheTextColour)
{
    test.console.setColor(5);
    test.console.draw("C2F1");
    EXPECT_EQ(screen.foreground(), 5);
    test.console.setColor(11);
    test.console.draw("L1");
    EXPECT_EQ(screen.pixel(320, 101), 2);
    test.console.printText("M");
    EXPECT_EQ(screen.cell(1, 1).colour, 11);
}

TEST_F(DrawingTest, TheFigureAgainAfterClearScreenGivesTheSamePixels)
{
    const std::string figure = "F60 L120 E60";
    test.console.draw("C2 X" + test.console.stringRef(figure));
    // A copy, not a reference, so the clearing and redrawing below cannot change it.
    const auto first = screen.pixels();
    test.console.clearScreen();
    test.console.draw("C2 X" + test.console.stringRef(figure));
    EXPECT_EQ(screen.pixels(), first);
}

// The variables an erroneous macro can name.
struct Named {
    std::string figure = "F1";
    // Not a string, so that a reference to it after X fails by its type.
    float number = 0;
    // Stays empty until the textThatRunsItself case stores a reference to this same variable in
    // it.
    std::string self;
    // Starts with a valid command, so the error comes up partway through the referenced text.
    std::string broken = "F1Q";
};

struct DrawErrorCase {
    const char* name;
    bool inTextMode;
    // A function rather than a finished string, because a reference can be made only from the
    // console and variables of the running test.
    std::function<std::string(console::Console&, Named&)> macro;
    console::ErrorKind error;
    friend void PrintTo(const DrawErrorCase& c, std::ostream* os) { *os << c.name; }
};

class DrawErrorTest : public ::testing::TestWithParam<DrawErrorCase> { };

TEST_P(DrawErrorTest, StopsWithTheRunTimeErrorReport)
{
    const DrawErrorCase& c = GetParam();
    TestConsole test;
    Named named;
    // The key that the error report waits for; scriptDone below confirms that it was taken.
    test.host.type("x");
    const int status = test.run([&] {
        test.console.clearScreen();
        if (!c.inTextMode)
            test.console.setScreenMode(8);
        test.console.draw(c.macro(test.console, named));
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(test.row(2), std::string(console::messageOf(c.error)) + " in line 1 of module MOLVEN   at address 0000:0000");
    EXPECT_TRUE(test.host.scriptDone());
}

using console::ErrorKind;

// Reads up to the first NUL, which is why referenceToUnknownVariable builds its string with an
// explicit length of 4 instead.
std::string text(const char* macro)
{
    return macro;
}

// Several cases sit just past an accepted form. F32768 is one more than the longest number that
// draws, C16 one more than white, and a blank is skipped between commands but not between a letter
// and its number. In penBeyondSixteenBits both numbers are acceptable, but x goes from 320 to
// 32320 and would then reach 33320, past 32767.
INSTANTIATE_TEST_SUITE_P(Table, DrawErrorTest,
    ::testing::Values(
        DrawErrorCase { "inTextMode", true, [](auto&, auto&) { return text("F1"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "noCommandLetter", false, [](auto&, auto&) { return text("F1 Q2"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "moveNotInTheSubset", false, [](auto&, auto&) { return text("U5"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "separatorNotSkipped", false, [](auto&, auto&) { return text("F1;L1"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "numberWithoutCommand", false, [](auto&, auto&) { return text("12"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "colourWithoutNumber", false, [](auto&, auto&) { return text("CF1"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "colourAtTheEnd", false, [](auto&, auto&) { return text("F1 C"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "blankBeforeTheNumber", false, [](auto&, auto&) { return text("C 2"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "colourSixteen", false, [](auto&, auto&) { return text("C16"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "downRightWithoutNumber", false, [](auto&, auto&) { return text("F"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "leftWithoutNumber", false, [](auto&, auto&) { return text("L E1"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "upRightWithoutNumber", false, [](auto&, auto&) { return text("e"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "numberBeyondSixteenBits", false, [](auto&, auto&) { return text("F32768"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "hugeNumber", false, [](auto&, auto&) { return text("L99999999999999999999"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "penBeyondSixteenBits", false, [](auto&, auto&) { return text("F32000 F1000"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "referenceToANumber", false,
            [](console::Console& c, Named& n) { return "X" + c.variables().numberRef(n.number); }, ErrorKind::TypeMismatch },
        DrawErrorCase { "referenceMissing", false, [](auto&, auto&) { return text("XF1"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "referenceAtTheEnd", false, [](auto&, auto&) { return text("F1X"); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "referenceToUnknownVariable", false, [](auto&, auto&) { return std::string("X\0\x7f\x7f", 4); },
            ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "referenceWithoutX", false, [](console::Console& c, Named& n) { return c.stringRef(n.figure); },
            ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "errorInsideTheReferencedText", false,
            [](console::Console& c, Named& n) { return "X" + c.stringRef(n.broken); }, ErrorKind::IllegalFunctionCall },
        DrawErrorCase { "textThatRunsItself", false,
            [](console::Console& c, Named& n) {
                // The reference stands for the variable, not its text, so it can be made while
                // self is still empty. F0 leaves the pen where it is, so the error has to come
                // from the endless nesting and not from the pen running out of range.
                n.self = "F0X" + c.stringRef(n.self);
                return n.self;
            },
            ErrorKind::IllegalFunctionCall }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
