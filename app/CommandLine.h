#pragma once

// The two options every Debian program answers, --help and --version, and the two of the game's
// replays, --record FILE and --replay FILE. Any other argument is ignored and the game plays.

#include <optional>
#include <string>
#include <variant>

namespace app {

// What to print for the command line, or nothing when the game is to play.
std::optional<std::string> answerOf(int argc, const char* const* argv);

// Prints the answer to --help or --version and gives the status to end with (0), or gives
// nothing when the game is to play.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

// What the game is to do with a replay: record the game into a file, or play one back.
struct ReplayOptions {
    std::optional<std::string> recordTo;
    std::optional<std::string> replayFrom;
};

// The options of a game that plays, or the line that says what is wrong with them.
std::variant<ReplayOptions, std::string> replayOptionsOf(int argc, const char* const* argv);

} // namespace app
