#pragma once

// The main of a build-time tool that writes one JavaScript module of the site: the module's text
// into the file its one argument names. Status 0, 1 when the file cannot be written, 2 when it
// is not named.

#include <cstdio>
#include <string>

namespace host {

inline int writeModuleFile(int argc, char** argv, const std::string& text)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argc > 0 ? argv[0] : "module");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}

} // namespace host
