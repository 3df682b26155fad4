#include "CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#ifndef MOLVENTARIK_VERSION
#error "MOLVENTARIK_VERSION names the version the build makes"
#endif

namespace app {

namespace {

constexpr std::string_view helpText = "Usage: molventarik [--help | --version]\n"
                                      "A German number-guessing game on a 640 x 200, 16-colour screen.\n"
                                      "\n"
                                      "It plays in a window when there is a display, else in the terminal,\n"
                                      "else on redirected standard input and output. Any other argument\n"
                                      "is ignored.\n"
                                      "\n"
                                      "  --help     show this help and end\n"
                                      "  --version  show the version and end\n"
                                      "\n"
                                      "The keys, the ways it shows itself and its exit status: man 6 molventarik\n";

} // namespace

std::optional<std::string> answerOf(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help")
            return std::string(helpText);
        if (argument == "--version")
            return std::string("molventarik " MOLVENTARIK_VERSION "\n");
    }
    return std::nullopt;
}

std::optional<int> answerCommandLine(int argc, const char* const* argv)
{
    const std::optional<std::string> answer = answerOf(argc, argv);
    if (!answer)
        return std::nullopt;
    std::fwrite(answer->data(), 1, answer->size(), stdout);
    if (std::fflush(stdout) == 0)
        return 0;
    std::fprintf(stderr, "molventarik: the answer could not be written: %s\n", std::strerror(errno));
    return 1;
}

} // namespace app
