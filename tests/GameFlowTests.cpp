#include "tests/support/GameTestSupport.h"
#include "tests/support/CaseNames.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
            [&](const console::Screen& screen) { return testsupport::textRow(screen, 1).rfind(firstRow, 0) == 0; }));
    }
};

// A whole game, typed line by line after the title and the instructions, and the screen it
// leaves: at its end, or where it waits for a guess that the script no longer has.
struct ScriptedGame {
    const char* name;
    std::vector<const char*> lines;
    // Key waits passed after the lines: the title and instructions again, or the final wait.
    int keyWaitsAfter = 0;
    // The program ends by itself, with status 0 and the display given back.
    bool ends = true;
    struct Row {
        int number;
        std::string text;
        std::optional<int> colour {};
    };
    std::vector<Row> rows;
    // None of these texts on the rows from `absentFrom` on.
    std::vector<std::string> absent {};
    int absentFrom = 1;
    std::optional<float> attempt {};
    std::optional<console::TextPosition> cursor {};
    std::optional<std::size_t> titleScreens {};
    std::optional<std::size_t> instructionScreens {};
    friend void PrintTo(const ScriptedGame& game, std::ostream* os) { *os << game.name; }
};

const std::string titleBorder = "\xe2\x89\xa1";
const std::string instructionsHeading = "                                 SPIELANLEITUNG:";
const std::string secretShown = "Die gesuchte Zahl war die  50";

const ScriptedGame scriptedGames[] = {
    { .name = "RightFirstGuessWinsAndAnswerOneStartsOverFromTheTitle",
        .lines = { "50", "1" },
        .keyWaitsAfter = 2,
        .ends = false,
        // The round on row 1 of a cleared screen: the prompt is waiting for the next guess.
        .rows = { { 1, prompt }, { 2, "" } },
        .attempt = 2.0f,
        .cursor = console::TextPosition { 1, 27 },
        .titleScreens = 2,
        .instructionScreens = 2 },
    { .name = "WinShowsTheCongratulationInMagentaAndThePlayAgainQuestion",
        .lines = { "50", "2" },
        .rows = { { 1, prompt + " 50" }, { 2, "" }, { 3, congratulation, 5 }, { 4, "" }, { 5, playAgain + " 2", 5 } } },
    { .name = "FourWrongGuessesBringTheWarningThenTheComparison",
        .lines = { "10", "90", "10", "90" },
        .ends = false,
        .rows = { { 2, tooSmall }, { 4, tooLarge }, { 7, prompt + " 90" }, { 8, "" }, { 9, warning, 9 }, { 10, "" },
            { 11, tooLarge, 10 }, { 12, prompt, 10 } } },
    { .name = "FiveWrongGuessesLoseAndShowTheSecret",
        .lines = { "1", "2", "3", "4", "5", "2" },
        .rows = { { 11, tooSmall }, { 12, prompt + " 5" },
            { 13, "" }, // no comparison line for the fifth guess
            { 14, lossLine, 5 }, { 15, "" }, { 16, secretShown, 5 }, { 17, playAgain + " 2" }, { 18, "" } } },
    { .name = "RightFifthGuessIsAWin",
        .lines = { "1", "2", "3", "4", "50", "2" },
        .rows = { { 12, prompt + " 50" }, { 14, congratulation }, { 16, playAgain + " 2" } } },
    { .name = "LossAnsweredWithZeroGoesOnWithoutLimitUntilAWin",
        .lines = { "1", "2", "3", "4", "99", "0", "1", "2", "3", "50", "2" },
        // 29 lines in all: the window has scrolled by six rows.
        .rows = { { 11, playAgain + " 0" },
            { 12, tooLarge, 5 }, // the fifth guess gets its comparison after all
            { 13, prompt + " 1", 5 }, { 14, tooSmall }, { 17, prompt + " 3" }, { 18, tooSmall }, { 19, prompt + " 50" },
            { 21, congratulation }, { 23, playAgain + " 2" } },
        .absent = { warning, lossLine },
        .absentFrom = 13,
        .attempt = 10.0f },
    { .name = "WinOnTheFourthGuessAnsweredSevenWarnsThenWaitsForAKeyAndEnds",
        .lines = { "1", "2", "3", "50", "7" },
        .keyWaitsAfter = 1, // the final wait
        .rows = { { 7, prompt + " 50" }, { 9, congratulation }, { 11, playAgain + " 7" }, { 12, "" }, { 13, warning, 9 },
            { 14, "" }, { 15, "" } } },
    { .name = "WinOnTheFifthGuessAnsweredSevenLosesToo",
        .lines = { "1", "2", "3", "4", "50", "7", "1" },
        .keyWaitsAfter = 1, // instructions only: no title screen after a loss
        .ends = false,
        .rows = { { 1, prompt } },
        .titleScreens = 1, // at the start only
        .instructionScreens = 2 },
    { .name = "WinOnTheFifthGuessAnsweredSevenShowsTheLossLinesAndAsksAgain",
        .lines = { "1", "2", "3", "4", "50", "7", "2" },
        .rows = { { 14, congratulation }, { 16, playAgain + " 7" }, { 17, "" }, { 18, lossLine }, { 20, secretShown },
            { 21, playAgain + " 2" } } },
};

class ScriptedGameTest : public FlowTest, public ::testing::WithParamInterface<ScriptedGame> { };

TEST_P(ScriptedGameTest, LeavesItsScreen)
{
    const ScriptedGame& scripted = GetParam();
    for (const char* line : scripted.lines)
        answer(line);
    for (int wait = 0; wait < scripted.keyWaitsAfter; ++wait)
        dismissScreen();
    if (scripted.ends) {
        EXPECT_EQ(play(), 0);
        EXPECT_TRUE(test.host.scriptDone());
        EXPECT_TRUE(test.host.displayRestored);
    } else {
        playUntilScriptEnds();
    }
    for (const ScriptedGame::Row& expected : scripted.rows) {
        EXPECT_EQ(row(expected.number), expected.text) << "row " << expected.number;
        if (expected.colour) {
            EXPECT_EQ(colourOf(expected.number), *expected.colour) << "row " << expected.number;
        }
    }
    for (int r = scripted.absentFrom; !scripted.absent.empty() && r <= console::textRows; ++r) {
        for (const std::string& text : scripted.absent)
            EXPECT_NE(row(r), text) << "row " << r;
    }
    if (scripted.attempt) {
        EXPECT_EQ(game.attempt.value(), *scripted.attempt);
    }
    if (scripted.cursor) {
        EXPECT_EQ(test.screen().cursor(), *scripted.cursor);
    }
    if (scripted.titleScreens) {
        EXPECT_EQ(screensStartingWith(titleBorder), *scripted.titleScreens);
    }
    if (scripted.instructionScreens) {
        EXPECT_EQ(screensStartingWith(instructionsHeading), *scripted.instructionScreens);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptedGameTest, ::testing::ValuesIn(scriptedGames),
    [](const ::testing::TestParamInfo<ScriptedGame>& scripted) { return std::string(scripted.param.name); });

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
        AnswerCase { "3", false, false }),
    testsupport::CasePrinted());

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
