#include "GameTestSupport.h"

#include <algorithm>

namespace {

const std::string prompt = "Bitte raten Sie die Zahl:";
const std::string playAgain = "Noch ein Spiel (1=ja; 2=nein)?";
const std::string congratulation = "GL\xc3\x9c" "CKWUNSCH!!! GL\xc3\x9c" "CKWUNSCH!!! SIE HABEN DIE ZAHL ERRATEN!!!";
const std::string tooSmall = "Leider zu klein!";
const std::string tooLarge = "Leider zu gro\xc3\x9f!";
const std::string warning = "Fast haben Sie verloren!";
const std::string lossLine = "Leider haben Sie verloren! Zu viele Runden haben Sie gebraucht!";

struct FlowTest : GameTest {
    static constexpr int secret = 50;

    void SetUp() override
    {
        setClockForSecret(secret);
        dismissScreen(); // title
        dismissScreen(); // instructions
    }

    void guesses(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            answer(line);
    }

    std::size_t screensStartingWith(const std::string& firstRow)
    {
        return static_cast<std::size_t>(std::count_if(test.host.keyWaitScreens.begin(), test.host.keyWaitScreens.end(),
            [&](const console::Screen& screen) { return host::textRow(screen, 1).rfind(firstRow, 0) == 0; }));
    }
};

TEST_F(FlowTest, RightFirstGuessWinsAndAnswerOneStartsOverFromTheTitle)
{
    guesses({ "50", "1" });
    dismissScreen();
    dismissScreen();
    playUntilScriptEnds();
    // The round on row 1 of a cleared screen: the prompt is waiting for the next guess.
    EXPECT_EQ(row(1), prompt);
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(test.screen().cursor(), (console::TextPosition { 1, 27 }));
    EXPECT_EQ(screensStartingWith("                                 SPIELANLEITUNG:"), 2u);
    EXPECT_EQ(screensStartingWith("\xe2\x89\xa1"), 2u); // the title's border
    EXPECT_EQ(game.attempt.value(), 2.0f);
}

TEST_F(FlowTest, WinShowsTheCongratulationInMagentaAndThePlayAgainQuestion)
{
    guesses({ "50", "2" });
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + " 50");
    EXPECT_EQ(row(2), "");
    EXPECT_EQ(row(3), congratulation);
    EXPECT_EQ(colourOf(3), 5);
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), playAgain + " 2");
    EXPECT_EQ(colourOf(5), 5);
    EXPECT_TRUE(test.host.displayRestored);
}

TEST_F(FlowTest, FourWrongGuessesBringTheWarningThenTheComparison)
{
    guesses({ "10", "90", "10", "90" });
    playUntilScriptEnds();
    EXPECT_EQ(row(2), tooSmall);
    EXPECT_EQ(row(4), tooLarge);
    EXPECT_EQ(row(7), prompt + " 90");
    EXPECT_EQ(row(8), "");
    EXPECT_EQ(row(9), warning);
    EXPECT_EQ(colourOf(9), 9);
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(row(11), tooLarge);
    EXPECT_EQ(colourOf(11), 10);
    EXPECT_EQ(row(12), prompt);
    EXPECT_EQ(colourOf(12), 10);
}

TEST_F(FlowTest, FiveWrongGuessesLoseAndShowTheSecret)
{
    guesses({ "1", "2", "3", "4", "5", "2" });
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(11), tooSmall);
    EXPECT_EQ(row(12), prompt + " 5");
    EXPECT_EQ(row(13), ""); // no comparison line for the fifth guess
    EXPECT_EQ(row(14), lossLine);
    EXPECT_EQ(colourOf(14), 5);
    EXPECT_EQ(row(15), "");
    EXPECT_EQ(row(16), "Die gesuchte Zahl war die  50");
    EXPECT_EQ(colourOf(16), 5);
    EXPECT_EQ(row(17), playAgain + " 2");
    EXPECT_EQ(row(18), "");
}

TEST_F(FlowTest, RightFifthGuessIsAWin)
{
    guesses({ "1", "2", "3", "4", "50", "2" });
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(12), prompt + " 50");
    EXPECT_EQ(row(14), congratulation);
    EXPECT_EQ(row(16), playAgain + " 2");
}

TEST_F(FlowTest, LossAnsweredWithZeroGoesOnWithoutLimitUntilAWin)
{
    guesses({ "1", "2", "3", "4", "99", "0", "1", "2", "3", "50", "2" });
    EXPECT_EQ(play(), 0);
    // 29 lines in all: the window has scrolled by six rows.
    EXPECT_EQ(row(11), playAgain + " 0");
    EXPECT_EQ(row(12), tooLarge); // the fifth guess gets its comparison after all
    EXPECT_EQ(colourOf(12), 5);
    EXPECT_EQ(row(13), prompt + " 1");
    EXPECT_EQ(colourOf(13), 5);
    EXPECT_EQ(row(14), tooSmall);
    EXPECT_EQ(row(17), prompt + " 3");
    EXPECT_EQ(row(18), tooSmall);
    EXPECT_EQ(row(19), prompt + " 50");
    EXPECT_EQ(row(21), congratulation);
    EXPECT_EQ(row(23), playAgain + " 2");
    for (int r = 13; r <= 24; ++r) {
        EXPECT_NE(row(r), warning) << r;
        EXPECT_NE(row(r), lossLine) << r;
    }
    EXPECT_EQ(game.attempt.value(), 10.0f);
}

TEST_F(FlowTest, WinOnTheFourthGuessAnsweredSevenWarnsThenWaitsForAKeyAndEnds)
{
    guesses({ "1", "2", "3", "50", "7" });
    dismissScreen(); // the final wait
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(7), prompt + " 50");
    EXPECT_EQ(row(9), congratulation);
    EXPECT_EQ(row(11), playAgain + " 7");
    EXPECT_EQ(row(12), "");
    EXPECT_EQ(row(13), warning);
    EXPECT_EQ(colourOf(13), 9);
    EXPECT_EQ(row(14), "");
    EXPECT_EQ(row(15), "");
    EXPECT_TRUE(test.host.scriptDone());
    EXPECT_TRUE(test.host.displayRestored);
}

TEST_F(FlowTest, WinOnTheFifthGuessAnsweredSevenLosesToo)
{
    guesses({ "1", "2", "3", "4", "50", "7", "1" });
    dismissScreen(); // instructions only: no title screen after a loss
    playUntilScriptEnds();
    EXPECT_EQ(row(1), prompt);
    EXPECT_EQ(screensStartingWith("                                 SPIELANLEITUNG:"), 2u);
    EXPECT_EQ(screensStartingWith("\xe2\x89\xa1"), 1u); // the title's border, at the start only
}

TEST_F(FlowTest, WinOnTheFifthGuessAnsweredSevenShowsTheLossLinesAndAsksAgain)
{
    guesses({ "1", "2", "3", "4", "50", "7", "2" });
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(14), congratulation);
    EXPECT_EQ(row(16), playAgain + " 7");
    EXPECT_EQ(row(17), "");
    EXPECT_EQ(row(18), lossLine);
    EXPECT_EQ(row(20), "Die gesuchte Zahl war die  50");
    EXPECT_EQ(row(21), playAgain + " 2");
}

struct AnswerCase {
    const char* line;
    bool ends;        // the program ends at once
    bool startsOver;  // the title screen and instructions come again
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }
};

class PlayAgainTest : public FlowTest, public ::testing::WithParamInterface<AnswerCase> { };

TEST_P(PlayAgainTest, AnswersAreComparedAsNumbers)
{
    const AnswerCase c = GetParam();
    guesses({ "50", c.line });
    if (c.startsOver) {
        dismissScreen();
        dismissScreen();
        playUntilScriptEnds();
        EXPECT_EQ(row(1), prompt);
    } else if (c.ends) {
        EXPECT_EQ(play(), 0);
        EXPECT_TRUE(test.host.scriptDone());
    } else {
        dismissScreen(); // the final wait, after a win on the first guess
        EXPECT_EQ(play(), 0);
        EXPECT_EQ(row(6), "");
        EXPECT_TRUE(test.host.scriptDone());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PlayAgainTest,
    ::testing::Values(AnswerCase { "1", false, true }, AnswerCase { "1.0", false, true }, AnswerCase { "2", true, false },
        AnswerCase { "2.0", true, false }, AnswerCase { "1.5", false, false }, AnswerCase { "0", false, false },
        AnswerCase { "3", false, false }));

TEST_F(GameTest, EntersThatLeftTheTitleAndTheInstructionsCostAGuessEach)
{
    setClockForSecret(50);
    test.host.type("\r"); // leaves the title screen, and stays in the type-ahead
    test.host.type("\r"); // leaves the instructions
    answer("50");
    answer("2");
    EXPECT_EQ(play(), 0);
    // Both Enters reach the first prompt, each as an empty guess that counts as 0.
    EXPECT_EQ(game.attempt.value(), 4.0f);
    EXPECT_EQ(row(1), prompt);
    EXPECT_EQ(row(2), tooSmall);
    EXPECT_EQ(row(3), prompt);
    EXPECT_EQ(row(4), tooSmall);
    EXPECT_EQ(row(5), prompt + " 50");
}

TEST_F(GameTest, AKeyTypedOnTheInstructionsStandsAtTheStartOfTheFirstGuess)
{
    setClockForSecret(75);
    dismissScreen();
    test.host.type("7");
    answer("5");
    answer("2");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + " 75");
    EXPECT_EQ(row(3), congratulation);
}

} // namespace
