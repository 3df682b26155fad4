// What a screen reader is given of the game: the words of each row and piece of a laid-out page
// as it is written, each once, and the whole of a won and a lost game as a fixture.

#include "tests/support/SpokenHost.h"
#include "tests/support/TestConsole.h"

#include "console/Speech.h"
#include "game/Game.h"
#include "game/Random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Said = std::vector<std::string>;

using testsupport::RecordingSpeaker;

struct SpokenCase {
    const char* row;
    const char* spoken;
};

TEST(SpokenText, KeepsTheWordsAndLeavesFramesRulesAndPaddingOut)
{
    const SpokenCase cases[] = {
        { "≡", "" },
        { "≡                                  MOLVENTARIK                                 ≡", "MOLVENTARIK" },
        { "≈≈≈≈≈≈≈≈≈≈≈≈≈≈≈≈≈", "" },
        { "╔══╗ ║ ▒▒ ╚══╝", "" },
        { "       Ein Spiel für Intelektuelle!", "Ein Spiel für Intelektuelle!" },
        { "        --------------------------------------------------------", "" },
        { "        -Ihr kleiner Freund, der Computer, hilft Ihnen dabei!!!-", "Ihr kleiner Freund, der Computer, hilft Ihnen dabei!!!" },
        { "                            *******************", "" },
        { "                            *...Molventarik...*", "...Molventarik..." },
        { "Die gesuchte Zahl war die  42", "Die gesuchte Zahl war die 42" },
        { "Bitte raten Sie die Zahl: ", "Bitte raten Sie die Zahl:" },
        { "3*Break*", "3*Break*" },
        { "*Break*", "Break" },
        { "-5", "-5" },
        { "--", "" },
        { "?", "" },
        { "", "" },
        { "Noch ein Spiel (1=ja; 2=nein)? ", "Noch ein Spiel (1=ja; 2=nein)?" },
        { "a---b", "a b" },
        { "x ** y", "x ** y" },
    };
    for (const SpokenCase& c : cases)
        EXPECT_EQ(console::spokenText(c.row), c.spoken) << '"' << c.row << '"';
}

struct SpeechTest : ::testing::Test {
    RecordingSpeaker speaker;
    console::Speech speech { speaker };
    console::Transcript transcript { speech };
    console::Screen screen;

    SpeechTest()
    {
        screen.setListener(&transcript);
        screen.clearScreen();
        screen.setScreenMode(8);
    }
};

TEST_F(SpeechTest, SaysALaidOutPageAsItIsWrittenAndNotAgainAtTheKeyWait)
{
    screen.locate(3, 36);
    screen.printLine("TITEL");
    screen.locate(1, 1);
    screen.printLine("\xf0");
    EXPECT_EQ(speaker.said, (Said { "TITEL" }));
    screen.locate(22, 2);
    screen.printLine("Taste!");
    transcript.keyWait();
    EXPECT_EQ(speaker.said, (Said { "TITEL", "Taste!" }));
}

TEST_F(SpeechTest, SaysASentenceBrokenAcrossRowsWholeAndEachRuleNever)
{
    for (const char* row : { "Gesucht wird eine Zahl. Sie haben ", "sechs Versuche.", "", "--------", "Er sagt, ob die",
             "Zahl", "ist! ", "Hause!" })
        screen.printLine(row);
    EXPECT_EQ(speaker.said, (Said { "Gesucht wird eine Zahl. Sie haben sechs Versuche.", "Er sagt, ob die Zahl ist!", "Hause!" }));
}

TEST_F(SpeechTest, SaysAnUnfinishedSentenceBeforeThePromptAndTheTakenLineOnce)
{
    screen.printLine("Redo from start");
    screen.printText("Zahl: ");
    screen.typedLineBegins();
    for (char key : std::string("50")) {
        screen.writeCharacter(static_cast<std::uint8_t>(key));
        transcript.presenting(screen);
        EXPECT_EQ(speaker.said.size(), 2u) << "a typed character is said";
    }
    EXPECT_EQ(speaker.typed, "50");
    screen.typedLineEnds();
    screen.endLine();
    EXPECT_EQ(speaker.said, (Said { "Redo from start", "? Zahl:", "50" }));
    EXPECT_EQ(speaker.typed, "");
}

TEST_F(SpeechTest, SaysARowThatWaitsForAKeyWhileItWaitsAndNotAgainWhenItIsEnded)
{
    screen.printText("3*Break*");
    screen.endLine();
    screen.printText("Hit any key");
    transcript.keyWait();
    EXPECT_EQ(speaker.said, (Said { "3*Break*", "Hit any key" }));
    screen.endLine();
    transcript.finish();
    EXPECT_EQ(speaker.said, (Said { "3*Break*", "Hit any key" }));
}

// The break that comes while the line editor waits for a key: the line is never taken.
TEST_F(SpeechTest, SaysTheLineABreakCutOffAndTheRequestForAKeyEachOnce)
{
    screen.printText("Zahl: ");
    screen.typedLineBegins();
    screen.writeCharacter('4');
    transcript.presenting(screen);
    transcript.breaking();
    screen.printText("*Break*");
    screen.endLine();
    screen.printText("Hit any key");
    transcript.keyWait();
    EXPECT_EQ(speaker.said, (Said { "? Zahl:", "4*Break*", "Hit any key" }));
    screen.endLine();
    transcript.finish();
    EXPECT_EQ(speaker.said, (Said { "? Zahl:", "4*Break*", "Hit any key" }));
}

using testsupport::SpokenHost;

int noonSecret()
{
    testsupport::ScriptedHost host;
    console::Runtime runtime { host };
    console::Console console { runtime };
    game::Game game { console };
    game::Random random;
    random.randomize(game.timerSeconds());
    return static_cast<int>(std::floor(random.rnd() * 100) + 1);
}

// A game begun at noon with `guesses`, each typed at its prompt, then the answer 2.
std::string spokenGame(const std::vector<int>& guesses)
{
    testsupport::ScriptedHost scripted;
    SpokenHost host { scripted };
    scripted.pressModifier();
    scripted.pressModifier();
    for (int guess : guesses)
        scripted.type(std::to_string(guess) + "\r");
    scripted.type("2\r");
    console::Runtime runtime { host };
    console::Console console { runtime };
    game::Game game { console };
    EXPECT_EQ(console.run([&] { game.run(); }), 0);
    return host.speaker.text();
}

TEST(SpokenGame, AWonAndALostGameSayTheirWordsOnceEach)
{
    const int secret = noonSecret();
    const int wrong = secret == 1 ? 2 : 1;
    EXPECT_TRUE(matchesGoldenFile(spokenGame({ wrong, secret }), "speech-won.txt"));
    EXPECT_TRUE(matchesGoldenFile(spokenGame({ wrong, wrong, wrong, wrong, wrong }), "speech-lost.txt"));
}

} // namespace

TEST(SpokenGame, ABreakInTheLineSaysTheLineWithItsBreakAndThenTheRequestForAKey)
{
    testsupport::ScriptedHost scripted;
    SpokenHost host { scripted };
    scripted.pressModifier();
    scripted.pressModifier();
    scripted.type("5\r");
    scripted.type("7");
    scripted.pressPause();
    scripted.type("4");
    scripted.type("2");
    scripted.pressBreak();
    scripted.type("y");
    console::Runtime runtime { host };
    console::Console console { runtime };
    game::Game game { console };
    EXPECT_EQ(console.run([&] { game.run(); }), 0);
    const Said& said = host.speaker.said;
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ((Said { said.end() - 3, said.end() }), (Said { "? Bitte raten Sie die Zahl:", "72*Break*", "Hit any key to return to system" }));
}
