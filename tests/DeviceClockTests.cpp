#include "host/shared/DeviceClock.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t rate = 48'000;
constexpr std::int64_t callback = 960;
constexpr console::Nanoseconds callbackTime = 20'000'000;

TEST(DeviceClock, KnowsNothingUntilACallbackAndAgainOnceForgotten)
{
    host::DeviceClock clock(rate);
    EXPECT_FALSE(clock.positionAt(0));
    clock.noteCallback(5 * callbackTime, 0);
    EXPECT_TRUE(clock.positionAt(0));
    clock.forget();
    EXPECT_FALSE(clock.positionAt(5 * callbackTime));
}

// Between two callbacks the device stands partway through what the first handed out.
TEST(DeviceClock, StandsPartwayThroughTheLastCallback)
{
    host::DeviceClock clock(rate);
    const console::Nanoseconds start = 1'000'000'000;
    for (std::int64_t i = 0; i < 3; ++i)
        clock.noteCallback(start + i * callbackTime, i * callback);
    EXPECT_EQ(clock.positionAt(start + 2 * callbackTime), 2 * callback);
    EXPECT_EQ(clock.positionAt(start + 2 * callbackTime + 5'000'000), 2 * callback + 240);
}

// A callback that came late moves nothing; one that came early says the device is ahead, until
// it is older than the last eight.
TEST(DeviceClock, TakesTheEarliestOfTheLastEightCallbacks)
{
    host::DeviceClock clock(rate);
    const console::Nanoseconds lateBy = 3'000'000;
    clock.noteCallback(0, 0);
    clock.noteCallback(callbackTime + lateBy, callback);
    EXPECT_EQ(clock.positionAt(callbackTime + lateBy), callback + 144);
    clock.forget();
    clock.noteCallback(-lateBy, 0);
    for (std::int64_t i = 1; i < 8; ++i)
        clock.noteCallback(i * callbackTime, i * callback);
    EXPECT_EQ(clock.positionAt(8 * callbackTime), 8 * callback + 144);
    clock.noteCallback(8 * callbackTime, 8 * callback);
    EXPECT_EQ(clock.positionAt(8 * callbackTime), 8 * callback);
}

// Weeks of samples: no product of samples and nanoseconds may overflow.
TEST(DeviceClock, KeepsItsPlaceAfterWeeks)
{
    host::DeviceClock clock(rate);
    const std::int64_t weeks = 3 * 7 * 24 * 3600 * rate + 17;
    const console::Nanoseconds at = clock.durationOf(weeks) + 1'000'000'000;
    clock.noteCallback(at, weeks);
    EXPECT_NEAR(static_cast<double>(clock.positionAt(at + callbackTime).value()), static_cast<double>(weeks + callback), 1);
}

} // namespace
