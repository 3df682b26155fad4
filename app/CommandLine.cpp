/*
 * Answers --help and --version before the game starts. answerOf picks the text from the arguments
 * without printing it, and answerCommandLine writes that text to standard output and turns the
 * outcome into an exit status. An empty optional passes through both functions and tells the
 * caller to go on to the game.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef MOLVENTARIK_VERSION
#error "MOLVENTARIK_VERSION names the version the build makes"
#endif
#ifndef MOLVENTARIK_CONTACT
#error "MOLVENTARIK_CONTACT names where faults are reported"
#endif

namespace app {

namespace {

// The contact is joined to the literals beside it while compiling, so the macro must expand to a
// quoted string, not bare text.
constexpr std::string_view helpText = "Usage: molventarik [--help | --version]\n"
                                      "A German number-guessing game on a 640 x 200, 16-colour screen.\n"
                                      "\n"
                                      "It plays in a window when there is a display (DISPLAY, WAYLAND_DISPLAY), else in\n"
                                      "the terminal (TERM, the locale), else on redirected standard input and output.\n"
                                      "Any other argument is ignored.\n"
                                      "\n"
                                      "  --help     show this help and end\n"
                                      "  --version  show the version and the licence and end\n"
                                      "\n"
                                      "The keys, the ways it shows itself, the sound, what it reads from the environment\n"
                                      "and its exit status: man 6 molventarik\n"
                                      "Report faults to " MOLVENTARIK_CONTACT ",\n"
                                      "with what molventarik --version prints.\n";

constexpr std::string_view versionText = "molventarik " MOLVENTARIK_VERSION "\n"
                                         "Copyright 2026 The Molventarik developers\n"
                                         "Licence: MIT (Expat); it is free software, with no warranty.\n";

} // namespace

// The first option found decides: `--version --help` gives the version text. The scan starts at 1,
// past the program's name, so an argc of 0 or 1 finds nothing.
std::optional<std::string> answerOf(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            return std::string(helpText);
        if (argument == "--version")
            return std::string(versionText);
    }
    return std::nullopt;
}

std::optional<int> answerCommandLine(int argc, const char* const* argv)
{
    const std::optional<std::string> answer = answerOf(argc, argv);
    if (!answer)
        return std::nullopt;
    std::fwrite(answer->data(), 1, answer->size(), stdout);
    // Buffered output may fail only when it is flushed, on a full disk for instance, so the status
    // waits for fflush.
    if (std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "molventarik: the answer could not be written: %s\n", std::strerror(errno));
    return 1;
}

} // namespace app
