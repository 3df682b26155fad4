#include "tests/support/GameTestSupport.h"

namespace {

using Event = console::InputEvent;

const std::string prompt = "Bitte raten Sie die Zahl: ";
const std::string hitAnyKey = "Hit any key to return to system";
constexpr console::Nanoseconds second = 1'000'000'000;

// The title melody ends 8,372 ticks (about 14.4 s) after the program starts, and no time
// passes while the game waits for keys on this host; so at 16 s a round won at once is in
// its rising sweep, which lasts about 4.6 s.
constexpr console::Nanoseconds duringTheSweep = 16 * second;
constexpr console::Nanoseconds duringTheMelody = 5 * second;

struct BreakTest : GameTest {
    void SetUp() override { setClockForSecret(50); }
    // The key that ends the break's final wait: it is not echoed.
    void hitKey() { test.host.type("x"); }
};

TEST_F(BreakTest, BreakWhileTheLineEditorWaitsWritesAtTheEditCursor)
{
    dismissScreen();
    dismissScreen();
    test.host.type("12");
    test.host.pressBreak();
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + "12*Break*");
    EXPECT_EQ(row(2), hitAnyKey);
    EXPECT_EQ(row(3), "");
    EXPECT_TRUE(test.host.scriptDone());
    EXPECT_TRUE(test.host.displayRestored);
    // Kept for after the end too, where the display that showed it is gone.
    EXPECT_EQ(test.host.leftMessages, std::vector<std::string> { "*Break*" });
}

// The key that ends the pause is the break key itself: the break is acted on at once, with
// nothing more to press than the final wait's key.
TEST_F(BreakTest, BreakThatEndsAPauseAtAPromptActsWithoutAnotherKey)
{
    dismissScreen();
    dismissScreen();
    test.host.type("12");
    test.host.pressPause();
    test.host.pressBreak();
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + "12*Break*");
    EXPECT_EQ(row(2), hitAnyKey);
    ASSERT_FALSE(test.host.keyWaitScreens.empty());
    EXPECT_EQ(testsupport::textRow(test.host.keyWaitScreens.back(), 2), hitAnyKey); // shown before the last key
    EXPECT_TRUE(test.host.scriptDone());
}

// However the host batches them, keys pressed before the break reach the line before it is
// acted on; the break still empties what is left in the buffer.
struct BatchCase {
    const char* name;
    std::vector<std::vector<Event>> batches;
    std::string line;
};

void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

struct BreakInBatchTest : BreakTest, ::testing::WithParamInterface<BatchCase> { };

TEST_P(BreakInBatchTest, KeysArrivingTogetherWithTheBreakReachTheLineFirst)
{
    dismissScreen();
    dismissScreen();
    for (const std::vector<Event>& batch : GetParam().batches)
        test.host.pressTogether(batch);
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + GetParam().line);
    EXPECT_EQ(row(2), hitAnyKey);
    EXPECT_TRUE(test.host.scriptDone());
}

const Event breakKey = Event::breakRequest();
const Event pauseKey = Event::pauseRequest();
Event key(char character) { return Event::character(static_cast<std::uint8_t>(character)); }

INSTANTIATE_TEST_SUITE_P(Batches, BreakInBatchTest,
    ::testing::Values(BatchCase { "KeysThenBreak", { { key('1'), key('2'), key('3'), key('4'), breakKey } }, "1234*Break*" },
        BatchCase { "KeyThenKeysAndBreak", { { key('1') }, { key('2'), key('3'), breakKey } }, "123*Break*" },
        BatchCase { "KeyAndPauseThenBreak", { { key('7'), pauseKey }, { breakKey } }, "7*Break*" },
        BatchCase { "PauseEndedByBreakAndAKey", { { pauseKey }, { breakKey, key('8') } }, "*Break*" }),
    [](const ::testing::TestParamInfo<BatchCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(BreakTest, BreakDuringAKeyWaitEndsTheWaitAndActsBeforeTheNextStatement)
{
    dismissScreen();     // title
    test.host.pressBreak(); // on the instructions page
    hitKey();
    EXPECT_EQ(play(), 0);
    // The round's clearScreen never ran: the instructions are still there.
    EXPECT_EQ(row(21), "...dem neuesten Software-Shocker aus unserem Hause!");
    EXPECT_EQ(row(22), "*Break*");
    EXPECT_EQ(row(23), hitAnyKey);
}

TEST_F(BreakTest, BreakDuringTheMelodyIsActedOnWhileItIsWaitedFor)
{
    test.host.pressAt(duringTheMelody, Event::breakRequest());
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_NE(row(19).find("...der Software mit dem FISCH!"), std::string::npos);
    EXPECT_EQ(row(20).rfind("*Break* ", 0), 0u); // over the side border, which stays in column 80
    EXPECT_EQ(row(22).find("Bitte Taste"), std::string::npos);
    EXPECT_LT(test.host.now(), 15 * second);
}

TEST_F(BreakTest, BreakDuringASweepIsActedOnWhileItIsWaitedFor)
{
    dismissScreen();
    dismissScreen();
    answer("50");
    test.host.pressAt(duringTheSweep, Event::breakRequest());
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(3).substr(0, 6), "GL\xc3\x9c" "CK");
    EXPECT_EQ(row(5), "*Break*");
    EXPECT_EQ(row(6), hitAnyKey);
    EXPECT_LT(test.host.now(), duringTheSweep + second);
}

TEST_F(BreakTest, CtrlCTypedAheadBreaksOnlyWhenTheLineEditorReadsIt)
{
    dismissScreen();
    test.host.type("4\x03" "5"); // on the instructions page
    hitKey();
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + "4*Break*");
    EXPECT_EQ(row(2), hitAnyKey);
}

TEST_F(BreakTest, PauseDuringASweepHaltsUntilAKeyThatIsThenDiscarded)
{
    dismissScreen();
    dismissScreen();
    answer("50");
    test.host.pressAt(duringTheSweep, Event::pauseRequest());
    test.host.type("9"); // ends the pause
    answer("2");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(5), "Noch ein Spiel (1=ja; 2=nein)? 2");
    EXPECT_TRUE(test.host.scriptDone());
}

TEST_F(BreakTest, SoundAfterALongPauseStartsAFreshRun)
{
    dismissScreen();
    dismissScreen();
    answer("50");
    test.host.pressAt(duringTheSweep, Event::pauseRequest());
    test.host.pressAt(30 * second, Event::character('9')); // ends the pause
    test.host.pressAt(31 * second, Event::character('2'));
    test.host.pressAt(31 * second, Event::character('\r'));
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(5), "Noch ein Spiel (1=ja; 2=nein)? 2");
    // The melody and the sweep up to the pause are one run (no time passes at the key waits);
    // the rest of the sweep is a second.
    EXPECT_EQ(test.host.sink.runs, 2);
    EXPECT_EQ(test.host.sink.sounds.back().runOrigin, 30 * second);
}

TEST_F(BreakTest, ModifiersAndInsertDoNotEndAPause)
{
    dismissScreen();
    dismissScreen();
    answer("50");
    test.host.pressAt(duringTheSweep, Event::pauseRequest());
    test.host.pressModifier();
    test.host.press(console::Key::Insert);
    test.host.type("9"); // this one ends it
    answer("2");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(5), "Noch ein Spiel (1=ja; 2=nein)? 2");
}

TEST_F(BreakTest, RedirectedInputBreaksWithoutAskingForAKey)
{
    dismissScreen();
    dismissScreen();
    test.host.redirectInput("12\x03");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(row(1), prompt + "12*Break*");
    EXPECT_EQ(row(2), "");
    EXPECT_TRUE(test.host.scriptDone());
    // Nobody saw it before the end: the host may keep it for after.
    EXPECT_EQ(test.host.leftMessages, std::vector<std::string> { "*Break*" });
}

TEST_F(BreakTest, ClosingTheWindowEndsTheProgramAtOnce)
{
    dismissScreen();
    test.host.requestEnd(0);
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(test.host.displayRestored);
    EXPECT_EQ(testsupport::goldenText(test.screen()).find("*Break*"), std::string::npos);
}

TEST_F(BreakTest, SignalEndsTheProgramWithItsStatus)
{
    dismissScreen();
    dismissScreen();
    test.host.requestEnd(143);
    EXPECT_EQ(play(), 143);
    EXPECT_TRUE(test.host.displayRestored);
}

} // namespace
