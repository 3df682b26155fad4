// Molventarik: picks the host that can show the game here and runs the game on it.

#include "CommandLine.h"
#include "console/Console.h"
#include "game/Game.h"
#include "host/Hosts.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    // A window when there is a display, else the terminal, else plain streams: of the hosts that
    // this build has.
    std::unique_ptr<console::Host> host;
#if defined(MOLVENTARIK_WINDOW_HOST)
    host = host::makeWindowHost();
#endif
#if defined(MOLVENTARIK_TERMINAL_HOST)
    if (!host)
        host = host::makeTerminalHost();
#endif
    if (!host)
        host = host::makeStreamHost();
    if (!host) {
        std::fputs("molventarik: there is nothing here to show the game on yet.\n", stderr);
        return 0;
    }
    console::Runtime runtime(*host);
    console::Console console(runtime);
    game::Game game(console);
    return console.run([&] { game.run(); });
}
