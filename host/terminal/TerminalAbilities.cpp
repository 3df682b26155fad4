#include "host/terminal/TerminalAbilities.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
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

// Its variables pass on to every program started in the terminal, tmux and screen among them,
// whose panes have colours and a TERM of their own: they speak only for a TERM of xterm's family.
bool namesXterm(const char* term)
{
    const std::string_view name = term ? term : "";
    return name == "xterm" || name.starts_with("xterm-");
}

// VTE shows 24-bit colour since 0.36, which sets VTE_VERSION to 3600.
ColourDepth depthOfVte(std::string_view version)
{
    int number = 0;
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
    if (error != std::errc {} || end != version.data() + version.size())
        return ColourDepth::Monochrome;
    return number >= 3600 ? ColourDepth::TrueColour : ColourDepth::Palette256;
}

// The colours the terminal says it has, none when it says nothing. Debian's xterm is built with
// 256, whatever TERM it sets.
ColourDepth depthTheTerminalSays(const TerminalNames& names)
{
    if (names.vteVersion && *names.vteVersion)
        return depthOfVte(names.vteVersion);
    if (names.xtermVersion && *names.xtermVersion)
        return ColourDepth::Palette256;
    return ColourDepth::Monochrome;
}

// The depths are listed from the most colours to none. An entry without colours (xterm-mono)
// was chosen for them to stay off.
ColourDepth depthShown(ColourDepth ofEntry, const TerminalNames& names)
{
    if (ofEntry == ColourDepth::Monochrome || !namesXterm(names.term))
        return ofEntry;
    return std::min(ofEntry, depthTheTerminalSays(names));
}

} // namespace

TerminalNames terminalNamesOfEnvironment()
{
    return { std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("XTERM_VERSION"), std::getenv("VTE_VERSION") };
}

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

TerminalAbilities terminalAbilitiesOf(const TerminalNames& names)
{
    TerminalAbilities abilities;
    if (const std::optional<TerminalAbilities> known = terminfoAbilitiesOf(names.colorTerm, names.term))
        abilities = *known;
    else
        abilities.depth = colourDepthOf(names.colorTerm, names.term);
    abilities.depth = depthShown(abilities.depth, names);
    return abilities;
}

} // namespace host
