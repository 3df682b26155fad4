#include "game/Game.h"

namespace game {

// Not written yet: the tone sweeps.
void Game::risingSweep() { }
void Game::fallingSweep() { }

} // namespace game
