// Far more keys than anyone can type, all at once: the type-ahead buffer keeps the first ones in
// order, refuses each of the rest with a beep, and nothing the game shows is disturbed.

#include "tests/support/GameTestSupport.h"

#include "console/LineEditor.h"
#include "console/TypeAhead.h"

#include <random>
#include <string>

using console::Key;
using console::KeyEvent;
using console::TypeAhead;

namespace {

constexpr int floodSize = 100'000;

// Characters of every code and function keys with every set of modifiers, interleaved, so that
// no stretch of the buffer's length repeats itself.
KeyEvent floodEvent(int i)
{
    if (i % 2 == 0)
        return KeyEvent::ofCharacter(static_cast<std::uint8_t>(1 + i / 2 % 255));
    const auto key = static_cast<Key>(static_cast<int>(Key::F1) + i / 2 % 12);
    return KeyEvent::ofKey(key, static_cast<std::uint8_t>(i / 24 % 8));
}

// The game up to the title screen's wait for a key, with `flood` keys arriving at its start.
struct TitleRun {
    TestConsole test;
    game::Game game { test.console };

    explicit TitleRun(int flood)
    {
        for (int i = 0; i < flood; ++i)
            test.host.pressAt(0, console::InputEvent::keyPress(floodEvent(i)));
        EXPECT_THROW(test.run([&] { game.run(); }), testsupport::ScriptExhausted);
    }
};

TEST(FloodTest, KeysDuringTheTitleAreKeptInOrderUpToTheBufferAndEachOfTheRestBeeps)
{
    TitleRun flooded(floodSize);
    TypeAhead& typeAhead = flooded.test.runtime.typeAhead();
    ASSERT_EQ(typeAhead.size(), TypeAhead::capacity);
    for (int i = 0; i < static_cast<int>(TypeAhead::capacity); ++i)
        ASSERT_EQ(typeAhead.pop(), floodEvent(i)) << "key " << i;
    EXPECT_EQ(flooded.test.host.beeps, floodSize - static_cast<int>(TypeAhead::capacity));

    // The title is drawn and its melody played exactly as without the keys.
    TitleRun quiet(0);
    EXPECT_EQ(flooded.test.screen().pixels(), quiet.test.screen().pixels());
    EXPECT_EQ(flooded.test.host.sink.sounds.size(), quiet.test.host.sink.sounds.size());
    EXPECT_EQ(flooded.test.host.waits, quiet.test.host.waits);
}

// The digits of a fixed pseudo-random sequence, so that any key out of its place shows.
std::string floodDigits()
{
    std::minstd_rand random(2024);
    std::string digits;
    for (int i = 0; i < floodSize; ++i)
        digits += static_cast<char>('0' + random() % 10);
    return digits;
}

struct PromptFloodTest : GameTest { };

// The editor puts typed-ahead characters in sixteen at a time; the sixteenth group would make
// the line 256 long, so it and every group after it is refused with one beep each.
TEST_F(PromptFloodTest, DigitsAtThePromptFillTheLineInOrderAndTheRestAreRefused)
{
    setClockForSecret(50);
    dismissScreen();
    dismissScreen();
    const std::string digits = floodDigits();
    test.host.type(digits);
    answer("");
    playUntilScriptEnds();

    constexpr std::size_t groupsThatFit = console::LineEditor::maxLength / console::LineEditor::maxGroup;
    constexpr std::size_t shown = groupsThatFit * console::LineEditor::maxGroup;
    constexpr int refusedGroups = static_cast<int>((TypeAhead::capacity - shown) / console::LineEditor::maxGroup);
    EXPECT_EQ(test.host.beeps, floodSize - static_cast<int>(TypeAhead::capacity) + refusedGroups);

    const std::string line = "Bitte raten Sie die Zahl: " + digits.substr(0, shown);
    EXPECT_EQ(row(1) + row(2) + row(3) + row(4), line);
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), "Overflow");
    EXPECT_EQ(row(7), "Redo from start");
    EXPECT_EQ(row(8), "Bitte raten Sie die Zahl:");
}

} // namespace
