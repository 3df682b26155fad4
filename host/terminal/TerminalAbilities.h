#pragma once

// What the terminal can do, from its terminfo entry (Debian's ncurses-base and ncurses-term
// describe every common one): whether it can place the cursor, whether it has an alternate
// screen, how many colours it shows. COLORTERM adds 24-bit colour, which terminfo rarely says,
// and xterm and the terminals built on VTE tell by their own variables that they show more
// colours than the entry that TERM names, as Debian's xterm does with TERM=xterm.

#include "host/terminal/TerminalScreen.h"

#include <optional>

namespace host {

struct TerminalAbilities {
    // Without it (TERM=dumb, a printing terminal) the game goes to the terminal as text.
    bool addressesCursor = true;
    // Without it (the Linux console) the screen is cleared at the end instead.
    bool alternateScreen = true;
    // Whether the keypad has an application mode to be switched on.
    bool keypadMode = true;
    ColourDepth depth = ColourDepth::Palette256;
    friend bool operator==(const TerminalAbilities&, const TerminalAbilities&) = default;
};

// What the environment says of the terminal; any of it may be null.
struct TerminalNames {
    const char* term = nullptr;         // TERM
    const char* colorTerm = nullptr;    // COLORTERM
    const char* xtermVersion = nullptr; // XTERM_VERSION, set by xterm
    const char* vteVersion = nullptr;   // VTE_VERSION, set by GNOME Terminal and its kin
};

// The variables of the environment the program was started in.
TerminalNames terminalNamesOfEnvironment();

// The abilities of the terminal that TERM names; nothing when terminfo does not know it.
std::optional<TerminalAbilities> terminfoAbilitiesOf(const char* colorTerm, const char* term);

// From terminfo, or for a terminal it does not know from the name alone: one that can do what
// xterm does, in the colours its name suggests. The colours are never fewer than xterm or VTE
// says it has.
TerminalAbilities terminalAbilitiesOf(const TerminalNames& names);

} // namespace host
