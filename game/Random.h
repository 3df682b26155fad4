#pragma once

#include <cstdint>

namespace game {

// The pseudo-random source behind randomize and rnd: xoshiro256**, its state filled by
// splitmix64 from all 64 bits of the seed.
class Random {
public:
    void randomize(double seed);
    // k / 16777216 for a uniformly drawn whole k from 0 to 16777215: never 1.
    float rnd();
    // The value rnd gives for k: exact in single precision, so the largest k stays below 1.
    static float unitOf(std::uint32_t k) { return static_cast<float>(k) / 16777216.0f; }

private:
    std::uint64_t next();
    std::uint64_t m_state[4] = { 0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u, 0x94D049BB133111EBu, 0x2545F4914F6CDD1Du };
};

} // namespace game
