#include "game/Game.h"

namespace game {

// Not written yet: the title screen.
void Game::showTitleScreen() { }

} // namespace game
