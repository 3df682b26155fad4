#pragma once

// The two options every Debian program answers, --help and --version. Any other argument is
// ignored and the game plays.

#include <optional>
#include <string>

namespace app {

// What to print for the command line, or nothing when the game is to play.
std::optional<std::string> answerOf(int argc, const char* const* argv);

// Prints the answer to --help or --version and gives the status to end with (0), or gives
// nothing when the game is to play.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

} // namespace app
