// Molventarik: picks the host that can show the game here and runs the game on it.

#include "CommandLine.h"
#include "console/Console.h"
#include "game/Game.h"
#include "host/Hosts.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard descriptor that was closed (`molventarik <&-`) would go to the next file opened:
// the display's socket, say, which the game would then read as its typed lines. /dev/null
// stands in for it, an input with nothing to read, an output that takes everything.
void openClosedStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1)
            continue;
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor) {
            dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    openClosedStandardDescriptors();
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
