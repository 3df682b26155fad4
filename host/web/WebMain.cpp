// Molventarik in a browser tab: the page instantiates this module and runs the game once; a new
// game is a new instance.

#include "console/Console.h"
#include "game/Game.h"
#include "host/web/PageReplay.h"
#include "host/web/WebExports.h"
#include "host/web/WebHost.h"

#include <memory>

int molventarikRun()
{
    // On the heap: the console's screen alone is larger than a WebAssembly stack likes.
    auto host = std::make_unique<host::WebHost>();
    auto inBetween = host::replayInBetween(*host);
    auto runtime = std::make_unique<console::Runtime>(*inBetween);
    auto console = std::make_unique<console::Console>(*runtime);
    auto game = std::make_unique<game::Game>(*console);
    return console->run([&] { game->run(); });
}
