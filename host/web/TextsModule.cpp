// Writes the game's words that the page's script looks for as the JavaScript module texts.js, at
// build time, from game/Texts.h: the page knows no word of the game's but these.
// Usage: texts-module OUTPUT

#include "console/Cp437.h"
#include "game/Texts.h"

#include <cstdio>
#include <string>

namespace {

std::string quoted(std::string_view cp437)
{
    std::string text = "\"";
    for (char c : console::utf8Of(cp437))
        text += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return text + "\"";
}

std::string module()
{
    return "// Made at build time from game/Texts.h: the game's words that the page waits for.\n\n"
           "export const Texts = Object.freeze({ guessPrompt: "
        + quoted(game::texts::guessPrompt) + " });\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: texts-module OUTPUT\n", stderr);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    const std::string text = module();
    const bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
