#include "tests/support/GameTestSupport.h"

#include "game/Random.h"

#include <array>
#include <cmath>

namespace {

TEST(Random, LargestValueStaysBelowOneSoTheSecretStaysWithinAHundred)
{
    EXPECT_LT(game::Random::unitOf(16777215), 1.0f);
    // A value of 1.0 would give 101, and the float product must not round up to 100 either.
    EXPECT_EQ(std::floor(game::Random::unitOf(16777215) * 100) + 1, 100.0f);
    EXPECT_EQ(std::floor(game::Random::unitOf(0) * 100) + 1, 1.0f);
}

TEST(Random, SecretsOverADayOfSeedsAreEvenlySpread)
{
    // One round started every 0.37 s of a day: every secret occurs, none outside 1…100, and
    // the counts pass a chi-square test with 99 degrees of freedom (the 0.1 % bound is 148.2).
    std::array<int, 102> counts {};
    int rounds = 0;
    for (int hundredths = 0; hundredths < 8640000; hundredths += 37) {
        game::Random random;
        random.randomize(static_cast<float>(hundredths / 100.0));
        const float secret = std::floor(random.rnd() * 100) + 1;
        ASSERT_GE(secret, 1.0f);
        ASSERT_LE(secret, 100.0f);
        // The asserts leave the test before a bad secret could index outside the array.
        ++counts[static_cast<std::size_t>(secret)];
        ++rounds;
    }
    const double expected = rounds / 100.0;
    double chiSquare = 0;
    for (std::size_t secret = 1; secret <= 100; ++secret) {
        EXPECT_GT(counts[secret], 0) << secret;
        chiSquare += (counts[secret] - expected) * (counts[secret] - expected) / expected;
    }
    EXPECT_LT(chiSquare, 148.2);
}

TEST(Random, NeighbouringSeedsGiveDifferentSequences)
{
    game::Random a;
    game::Random b;
    a.randomize(43200.0);
    // Floats near 43200 lie 1/256 apart, so a hundredth more is still another seed.
    b.randomize(43200.01f);
    EXPECT_NE(a.rnd(), b.rnd());
}

TEST_F(GameTest, TimerSecondsIsTheTimeOfDayInHundredths)
{
    test.host.setTimeOfDay({ 0, 0, 0, 0 });
    EXPECT_EQ(game.timerSeconds(), 0.0f);
    test.host.setTimeOfDay({ 12, 34, 56, 78 });
    // 12 * 3600 + 34 * 60 + 56 = 45296, plus 78 hundredths.
    EXPECT_EQ(game.timerSeconds(), 45296.78f);
    test.host.setTimeOfDay({ 23, 59, 59, 99 });
    EXPECT_EQ(game.timerSeconds(), 86399.99f);
    EXPECT_LT(game.timerSeconds(), 86400.0f);
}

TEST_F(GameTest, EachRoundIsSeededFromTheTimeItBegins)
{
    setClockForSecret(17);
    dismissScreen();
    dismissScreen();
    playUntilScriptEnds();
    EXPECT_EQ(game.secret.value(), 17.0f);
}

} // namespace
