// Writes the game's words that the page's script looks for as the JavaScript module texts.js, at
// build time, from game/Texts.h: the page knows no word of the game's but these.
// Usage: texts-module OUTPUT

#include "console/Cp437.h"
#include "game/Texts.h"
#include "host/web/ModuleFile.h"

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

int main(int argc, char** argv) { return host::writeModuleFile(argc, argv, module()); }
