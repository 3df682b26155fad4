/*
 * Converts between samples and host time. For each of the last eight callbacks it keeps the host
 * time at which sample 0 would have gone out, and publishes the earliest through one atomic.
 */
#include "host/shared/DeviceClock.h"

#include <algorithm>

namespace host {

namespace {

constexpr console::Nanoseconds second = 1'000'000'000;

} // namespace

DeviceClock::DeviceClock(std::int64_t sampleRate)
    : m_rate(sampleRate)
{
}

void DeviceClock::noteCallback(console::Nanoseconds start, std::int64_t firstSample)
{
    // At 48000 samples a second, a callback at 1.020 s that begins with sample 960 puts sample 0
    // at 1.000 s.
    m_recentZeros[m_callbacks++ % m_recentZeros.size()] = start - durationOf(firstSample);
    // Until eight callbacks have come, the unfilled slots must stay out of the minimum.
    const auto seen = static_cast<std::ptrdiff_t>(std::min(m_callbacks, m_recentZeros.size()));
    m_sampleZeroAt.store(*std::min_element(m_recentZeros.begin(), m_recentZeros.begin() + seen), std::memory_order_release);
}

void DeviceClock::forget()
{
    m_callbacks = 0;
    m_sampleZeroAt.store(unknown, std::memory_order_release);
}

std::optional<std::int64_t> DeviceClock::positionAt(console::Nanoseconds time) const
{
    const console::Nanoseconds zero = m_sampleZeroAt.load(std::memory_order_acquire);
    if (zero == unknown)
        return std::nullopt;
    return samplesIn(time - zero);
}

console::Nanoseconds DeviceClock::durationOf(std::int64_t samples) const
{
    return samples / m_rate * second + samples % m_rate * second / m_rate;
}

std::int64_t DeviceClock::samplesIn(console::Nanoseconds duration) const
{
    return duration / second * m_rate + duration % second * m_rate / second;
}

} // namespace host
