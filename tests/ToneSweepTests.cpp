#include "tests/support/TestConsole.h"

#include "console/SoundSequence.h"
#include "game/Game.h"
#include "tests/support/CaseNames.h"

#include <ostream>

using console::periodOf;
using console::Sound;
using console::timeOfTick;

namespace {

struct SweepCase {
    const char* name;
    void (game::Game::*sweep)();
    int firstPitch;
    int step;
    // The pitch left in the game afterwards, one step past the last tone: 440 + 113 * 5 = 1005
    // rising, 1000 - 113 * 5 = 435 falling.
    std::int16_t finalPitch;
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.name;
}

struct ToneSweepTest : ::testing::TestWithParam<SweepCase> {
    // The console must be declared before the game, which is constructed from it.
    TestConsole test;
    game::Game game { test.console };

    // Finds a tone by the period of its pitch, so it works in either direction. A pitch that was
    // not played gives -1, which matches no expected length.
    std::int32_t ticksAt(int pitch) const
    {
        const auto& recorded = test.host.sink.sounds;
        const auto found = std::find_if(recorded.begin(), recorded.end(), [&](const testsupport::RecordedSound& r) {
            return r.sound.period == periodOf(pitch);
        });
        return found == recorded.end() ? -1 : found->sound.ticks;
    }
};

TEST_P(ToneSweepTest, Is113GaplessTonesFiveHertzApartLasting2658Ticks)
{
    const SweepCase& c = GetParam();
    (game.*c.sweep)();
    const auto& recorded = test.host.sink.sounds;
    ASSERT_EQ(recorded.size(), 113u);
    EXPECT_EQ(test.host.sink.runs, 1);
    // The running sum of the lengths is where the next tone has to start, so a gap or an overlap
    // shows at the first tone it shifts.
    std::int64_t tick = 0;
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        const int pitch = c.firstPitch + c.step * static_cast<int>(i);
        EXPECT_EQ(recorded[i].sound.startTick, tick) << "tone " << i;
        EXPECT_EQ(recorded[i].sound.period, periodOf(pitch)) << "tone " << i;
        tick += recorded[i].sound.ticks;
    }
    EXPECT_EQ(tick, 2658);
    EXPECT_EQ(ticksAt(440), 15);
    EXPECT_EQ(ticksAt(1000), 33);
    // The length grows with the pitch in whole ticks; these three neighbours pin the change from
    // 24 to 25 between 750 and 755.
    EXPECT_EQ(ticksAt(745), 24);
    EXPECT_EQ(ticksAt(750), 24);
    EXPECT_EQ(ticksAt(755), 25);
    EXPECT_EQ(game.pitch.value(), c.finalPitch);
}

TEST_P(ToneSweepTest, ReturnsWhileItsLastToneStillSounds)
{
    const SweepCase& c = GetParam();
    (game.*c.sweep)();
    const Sound last = test.host.sink.sounds.back().sound;
    // The sweep returns with the clock one tick before the last tone's start tick, and so ahead of
    // that tone's end.
    EXPECT_EQ(test.host.now(), timeOfTick(last.startTick - 1));
    EXPECT_LT(test.host.now(), timeOfTick(last.startTick + last.ticks));
}

INSTANTIATE_TEST_SUITE_P(Sweeps, ToneSweepTest,
    ::testing::Values(
        SweepCase { "rising", &game::Game::risingSweep, 440, 5, 1005 },
        SweepCase { "falling", &game::Game::fallingSweep, 1000, -5, 435 }),
    testsupport::CaseNamed());

TEST(ToneSweeps, RisingThenFallingSweepIsOneRunWithTheFallingToneRightAfterTheRising)
{
    TestConsole test;
    game::Game game { test.console };
    game.risingSweep();
    game.fallingSweep();
    const auto& recorded = test.host.sink.sounds;
    ASSERT_EQ(recorded.size(), 226u);
    EXPECT_EQ(test.host.sink.runs, 1);
    // Index 113 is the first falling tone; it starts at 2658, the full length of the rising sweep.
    EXPECT_EQ(recorded[113].sound.startTick, 2658);
}

} // namespace
