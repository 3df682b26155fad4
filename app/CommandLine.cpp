#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#ifndef MOLVENTARIK_VERSION
#error "MOLVENTARIK_VERSION names the version the build makes"
#endif
#ifndef MOLVENTARIK_CONTACT
#error "MOLVENTARIK_CONTACT names where faults are reported"
#endif

namespace app {

namespace {

constexpr std::string_view helpText = "Usage: molventarik [--help | --version | --record FILE | --replay FILE]\n"
                                      "A German number-guessing game on a 640 x 200, 16-colour screen.\n"
                                      "\n"
                                      "It plays in a window when there is a display (DISPLAY, WAYLAND_DISPLAY), else in\n"
                                      "the terminal (TERM, the locale), else on redirected standard input and output.\n"
                                      "Any other argument is ignored.\n"
                                      "\n"
                                      "  --help           show this help and end\n"
                                      "  --version        show the version and the licence and end\n"
                                      "  --record FILE    play, writing the game to FILE as it goes (a replay); an\n"
                                      "                   existing FILE is not overwritten\n"
                                      "  --replay FILE    play the game in FILE back, at its pace where it is seen;\n"
                                      "                   Ctrl+Break, Ctrl+C or closing the window end it\n"
                                      "\n"
                                      "In the window F12 keeps a picture of the screen in the pictures folder and its\n"
                                      "text on the clipboard.\n"
                                      "The keys, the ways it shows itself, the sound, what it reads from the environment\n"
                                      "and its exit status: man 6 molventarik\n"
                                      "Report faults to " MOLVENTARIK_CONTACT ",\n"
                                      "with what molventarik --version prints and, for a fault in a game, its\n"
                                      "replay (molventarik --record FILE).\n";

constexpr std::string_view versionText = "molventarik " MOLVENTARIK_VERSION "\n"
                                         "Copyright 2026 The Molventarik developers\n"
                                         "Licence: MIT (Expat); it is free software, with no warranty.\n";

// The file named after the option, or in it after an equals sign.
std::optional<std::string> fileAfter(std::string_view option, int& i, int argc, const char* const* argv)
{
    const std::string_view argument = argv[i];
    if (argument.size() > option.size() && argument.substr(0, option.size()) == option && argument[option.size()] == '=')
        return std::string(argument.substr(option.size() + 1));
    if (argument != option || i + 1 >= argc)
        return std::nullopt;
    return std::string(argv[++i]);
}

bool names(std::string_view argument, std::string_view option)
{
    return argument == option || (argument.size() > option.size() && argument.substr(0, option.size()) == option && argument[option.size()] == '=');
}

} // namespace

std::variant<ReplayOptions, std::string> replayOptionsOf(int argc, const char* const* argv)
{
    ReplayOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (const auto& [option, file] : { std::pair { "--record", &options.recordTo }, { "--replay", &options.replayFrom } }) {
            if (!names(argument, option))
                continue;
            std::optional<std::string> named = fileAfter(option, i, argc, argv);
            if (!named || named->empty())
                return std::string(option) + " needs the name of a file";
            if (*file)
                return std::string(option) + " is given twice";
            *file = std::move(named);
        }
    }
    if (options.recordTo && options.replayFrom)
        return std::string("--record and --replay cannot be given together: a replay is not recorded again");
    return options;
}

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
