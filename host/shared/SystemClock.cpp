/*
 * Reads the monotonic clock as one nanosecond count, and the real-time clock as local time of day.
 */
#include "host/shared/SystemClock.h"

#include <ctime>

namespace host {

console::Nanoseconds monotonicNow()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<console::Nanoseconds>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

console::TimeOfDay localTimeOfDay()
{
    timespec time {};
    clock_gettime(CLOCK_REALTIME, &time);
    std::tm local {};
    localtime_r(&time.tv_sec, &local);
    // Whole hundredths, rounded down: 987,654,321 ns gives 98.
    return { local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(time.tv_nsec / 10'000'000) };
}

} // namespace host
