#include "host/terminal/TerminalAbilities.h"

#include <curses.h>
#include <string_view>
#include <term.h>

namespace host {

namespace {

bool trueColour(const char* colorTerm)
{
    const std::string_view colours = colorTerm ? colorTerm : "";
    return colours == "truecolor" || colours == "24bit";
}

// A capability string is there when tigetstr gives neither nothing nor (char*) -1, its answer
// for a name that is no string capability.
bool hasString(const char* name)
{
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

ColourDepth depthOf(int colours)
{
    if (colours >= 256)
        return ColourDepth::Palette256;
    if (colours >= 16)
        return ColourDepth::Palette16;
    if (colours >= 8)
        return ColourDepth::Palette8;
    return ColourDepth::Monochrome;
}

} // namespace

std::optional<TerminalAbilities> terminfoAbilitiesOf(const char* colorTerm, const char* term)
{
    if (!term || !*term)
        return std::nullopt;
    // The entry only: no descriptor to look at (its size comes from the terminal itself), and an
    // error is an answer rather than a message and an exit.
    int error = 0;
    TERMINAL* previous = cur_term;
    if (setupterm(term, -1, &error) != OK)
        return std::nullopt;
    TerminalAbilities abilities;
    abilities.addressesCursor = hasString("cup");
    abilities.alternateScreen = hasString("smcup");
    abilities.keypadMode = hasString("smkx");
    abilities.depth = trueColour(colorTerm) ? ColourDepth::TrueColour : depthOf(tigetnum("colors"));
    del_curterm(set_curterm(previous));
    return abilities;
}

TerminalAbilities terminalAbilitiesOf(const char* colorTerm, const char* term)
{
    if (const std::optional<TerminalAbilities> known = terminfoAbilitiesOf(colorTerm, term))
        return *known;
    TerminalAbilities guessed;
    guessed.depth = colourDepthOf(colorTerm, term);
    return guessed;
}

} // namespace host
