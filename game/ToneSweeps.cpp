#include "game/Game.h"

namespace game {

// Each tone waits for the one before it to be nearly over, so the loops are paced by the sound
// and the tones follow one another without a gap; the last one still sounds after the return.

void Game::risingSweep()
{
    for (pitch = 440; when(pitch <= 1000); pitch = static_cast<std::int16_t>(pitch + 5))
        tone(pitch, static_cast<float>(pitch) / 1000.0f);
}

void Game::fallingSweep()
{
    for (pitch = 1000; when(pitch >= 440); pitch = static_cast<std::int16_t>(pitch - 5))
        tone(pitch, static_cast<float>(pitch) / 1000.0f);
}

} // namespace game
