/*
 * Spreads one seed over four state words and draws single-precision numbers from them; the same
 * seed restarts the same sequence, whatever was drawn before.
 */
#include "game/Random.h"

#include <bit>

namespace game {

namespace {

std::uint64_t splitmix64(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint64_t rotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::randomize(double seed)
{
    // The seed's bit pattern counts, not its numeric value, so 0.0 and -0.0 start different
    // sequences.
    std::uint64_t state = std::bit_cast<std::uint64_t>(seed);
    for (auto& word : m_state)
        word = splitmix64(state);
}

std::uint64_t Random::next()
{
    const std::uint64_t result = rotateLeft(m_state[1] * 5, 7) * 9;
    // Taken before the xors below change m_state[1].
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = rotateLeft(m_state[3], 45);
    return result;
}

float Random::rnd()
{
    return unitOf(static_cast<std::uint32_t>(next() >> 40)); // the top 24 bits
}

} // namespace game
