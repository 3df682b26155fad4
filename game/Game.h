#pragma once

#include "game/Random.h"
#include "game/Statements.h"

#include <cstdint>
#include <string>

namespace game {

// The number-guessing game: one fixed sequence of statements over its global variables.
class Game : private Statements {
public:
    explicit Game(console::Console& console)
        : Statements(console)
    {
    }

    // Runs the game from its title screen until it ends.
    void run();

    // The screens and sweeps that fill steps of the flow.
    void showTitleScreen();
    void showInstructions();
    void risingSweep();
    void fallingSweep();

    // The clock and the random numbers.
    float timerSeconds();
    void randomize(double seed)
    {
        statement();
        m_random.randomize(seed);
    }
    float rnd() { return m_random.rnd(); }

    // The variables, all global and living for the whole run.
    Variable<float> attempt { *this };
    Variable<float> secret { *this };
    Variable<float> guess { *this };
    Variable<float> answer { *this };
    Variable<std::int16_t> pitch { *this };
    Variable<std::string> figure { *this };
    Variable<std::string> melody { *this };
    Variable<float> borderColumn { *this };
    Variable<float> borderRow { *this };
    Variable<float> underlineColumn { *this };

private:
    Random m_random;
};

// The title screen's tune, in the music macro language.
inline constexpr std::string_view titleMelody = "ccggeeccddggcegccggeeccddggc";

} // namespace game
