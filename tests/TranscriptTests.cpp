// The transcript's records for the screen's operations: what is said, in which order, and when.

#include "console/Screen.h"
#include "console/Transcript.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;

struct RecordingSink final : console::TranscriptSink {
    Records records;
    void line(std::string_view text) override { records.push_back("line " + std::string(text)); }
    void prompt(std::string_view text) override { records.push_back("prompt " + std::string(text)); }
    void typing(std::string_view text) override { records.push_back("typing " + std::string(text)); }
    void pageBreak() override { records.push_back("page"); }
    void flush() override { records.push_back("flush"); }
};

struct TranscriptTest : ::testing::Test {
    RecordingSink sink;
    console::Transcript transcript { sink };
    console::Screen screen;

    TranscriptTest()
    {
        screen.setListener(&transcript);
        screen.clearScreen();
        screen.setScreenMode(8);
    }

    // Types `text` at a prompt as the line editor does, showing the screen after each key.
    void typeLine(std::string_view prompt, std::string_view text)
    {
        screen.printText(prompt);
        screen.typedLineBegins();
        for (char key : text) {
            screen.writeCharacter(static_cast<std::uint8_t>(key));
            transcript.presenting(screen);
        }
        screen.typedLineEnds();
        screen.endLine();
    }
};

TEST_F(TranscriptTest, SaysEachLineAsItIsEndedWithoutItsTrailingBlanks)
{
    screen.printLine("Leider zu klein!   ");
    screen.printLine("");
    screen.printLine("  einger\x81"
                     "ckt"); // in code page 437
    EXPECT_EQ(sink.records, (Records { "line Leider zu klein!", "line ", "line   eingerückt" }));
}

TEST_F(TranscriptTest, SaysThePromptThenTheTypingThenTheRestOfItsRow)
{
    typeLine("Zahl: ", "50");
    EXPECT_EQ(sink.records, (Records { "prompt Zahl: ", "typing 5", "typing 50", "typing ", "line 50" }));
}

TEST_F(TranscriptTest, SaysALaidOutPageOnceWhenTheProgramWaitsForAKey)
{
    screen.locate(3, 10);
    screen.printLine("TITEL");
    screen.locate(1, 1);
    screen.printLine("oben");
    EXPECT_EQ(sink.records, Records {});
    transcript.keyWait();
    transcript.keyWait();
    EXPECT_EQ(sink.records, (Records { "line oben", "line ", "line          TITEL", "flush", "flush" }));
}

TEST_F(TranscriptTest, SaysALaidOutPageAboveThePromptThatFollowsIt)
{
    screen.locate(1, 5);
    screen.printLine("oben");
    screen.locate(3, 1);
    typeLine("? ", "1");
    EXPECT_EQ(sink.records, (Records { "line     oben", "prompt ? ", "typing 1", "typing ", "line 1" }));
}

TEST_F(TranscriptTest, MarksANewPageOnlyAfterOneThatSaidSomething)
{
    screen.clearScreen();
    screen.printLine("eins");
    screen.clearScreen();
    screen.clearScreen();
    screen.printLine("zwei");
    EXPECT_EQ(sink.records, (Records { "line eins", "page", "line zwei" }));
}

// A line typed past the end of its row fills the next one too; both are said once it is taken.
TEST_F(TranscriptTest, HoldsTheRowsOfAWrappedTypedLineUntilItIsTaken)
{
    const std::string typed(85, '7');
    screen.printText("Zahl: ");
    screen.typedLineBegins();
    for (char key : typed)
        screen.writeCharacter(static_cast<std::uint8_t>(key));
    EXPECT_EQ(sink.records, (Records { "prompt Zahl: " }));
    screen.typedLineEnds();
    screen.endLine();
    EXPECT_EQ(sink.records, (Records { "prompt Zahl: ", "typing ", "line " + std::string(74, '7'), "line " + std::string(11, '7') }));
}

// The rows scroll up under a prompt at the bottom of the text window: the typed line is still
// read from where it began.
TEST_F(TranscriptTest, FollowsTheTypedLineWhenTheTextWindowScrolls)
{
    for (int row = 1; row < console::textWindowRows; ++row)
        screen.printLine("x");
    sink.records.clear();
    typeLine("Zahl: ", "12");
    typeLine("Zahl: ", "3");
    EXPECT_EQ(sink.records,
        (Records { "prompt Zahl: ", "typing 1", "typing 12", "typing ", "line 12", "prompt Zahl: ", "typing 3",
            "typing ", "line 3" }));
}

TEST_F(TranscriptTest, SaysWhatIsLeftOnTheScreenWhenTheProgramEnds)
{
    screen.printText("*Break*");
    transcript.finish();
    EXPECT_EQ(sink.records, (Records { "line *Break*", "flush" }));
}

} // namespace
