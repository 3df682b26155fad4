// Molventarik: picks the host that can show the game here and runs the game on it.

#include "CommandLine.h"
#include "ReplayFile.h"
#include "console/Console.h"
#include "console/RecordingHost.h"
#include "console/ReplayingHost.h"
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

// A replay comes between the runtime and the host that was picked: the host shows the game and
// keeps the time, the replay says what came in.
struct ReplayChoice {
    std::optional<console::Replay> replay;
    std::unique_ptr<app::ReplayFile> recording;
};

// The replay to play or the file to record into, made before anything is shown, so that a file
// that will not do ends the program with one line before the game starts.
std::optional<std::string> prepareReplay(const app::ReplayOptions& options, ReplayChoice& choice)
{
    if (options.replayFrom) {
        std::variant<console::Replay, std::string> read = app::readReplayFile(*options.replayFrom);
        if (auto* refusal = std::get_if<std::string>(&read))
            return *refusal;
        choice.replay = std::get<console::Replay>(std::move(read));
    }
    if (options.recordTo) {
        std::variant<std::unique_ptr<app::ReplayFile>, std::string> made = app::ReplayFile::create(*options.recordTo);
        if (auto* refusal = std::get_if<std::string>(&made))
            return *refusal;
        choice.recording = std::get<std::unique_ptr<app::ReplayFile>>(std::move(made));
    }
    return std::nullopt;
}

std::unique_ptr<console::Host> wrapped(console::Host& host, ReplayChoice& choice)
{
    if (choice.replay)
        return std::make_unique<console::ReplayingHost>(host, std::move(*choice.replay));
    if (choice.recording)
        return std::make_unique<console::RecordingHost>(host, *choice.recording);
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    openClosedStandardDescriptors();
    if (const std::optional<int> status = app::answerCommandLine(argc, argv))
        return *status;
    const std::variant<app::ReplayOptions, std::string> options = app::replayOptionsOf(argc, argv);
    if (const auto* fault = std::get_if<std::string>(&options)) {
        std::fprintf(stderr, "molventarik: %s (molventarik --help says how)\n", fault->c_str());
        return 2;
    }
    ReplayChoice choice;
    if (const std::optional<std::string> refusal = prepareReplay(std::get<app::ReplayOptions>(options), choice)) {
        std::fprintf(stderr, "%s\n", refusal->c_str());
        return 1;
    }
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
    const std::unique_ptr<console::Host> replayHost = wrapped(*host, choice);
    console::Runtime runtime(replayHost ? *replayHost : *host);
    console::Console console(runtime);
    game::Game game(console);
    const int status = console.run([&] { game.run(); });
    if (choice.recording && choice.recording->failure())
        std::fprintf(stderr, "%s\n", choice.recording->failure()->c_str());
    return status;
}
