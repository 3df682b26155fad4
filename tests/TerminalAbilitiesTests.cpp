// The terminal's abilities as terminfo describes them, for terminals whose entries every Debian
// system has (ncurses-base).

#include "host/terminal/TerminalAbilities.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using host::ColourDepth;
using host::TerminalAbilities;

struct AbilitiesCase {
    const char* colorTerm;
    const char* term;
    TerminalAbilities expected;
};

void PrintTo(const AbilitiesCase& c, std::ostream* out) { *out << (c.colorTerm ? c.colorTerm : "-") << " " << c.term; }

struct TerminalAbilitiesTest : ::testing::TestWithParam<AbilitiesCase> { };

TEST_P(TerminalAbilitiesTest, TerminfoDecides)
{
    const TerminalAbilities abilities = host::terminalAbilitiesOf(GetParam().colorTerm, GetParam().term);
    const TerminalAbilities& expected = GetParam().expected;
    EXPECT_EQ(abilities.addressesCursor, expected.addressesCursor);
    EXPECT_EQ(abilities.alternateScreen, expected.alternateScreen);
    EXPECT_EQ(abilities.keypadMode, expected.keypadMode);
    EXPECT_EQ(abilities.depth, expected.depth);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalAbilitiesTest,
    ::testing::Values(AbilitiesCase { nullptr, "xterm-256color", { true, true, true, ColourDepth::Palette256 } },
        AbilitiesCase { "truecolor", "xterm-256color", { true, true, true, ColourDepth::TrueColour } },
        AbilitiesCase { nullptr, "tmux-256color", { true, true, true, ColourDepth::Palette256 } },
        // Eight colours, whatever the terminal that sets TERM=xterm may really show.
        AbilitiesCase { nullptr, "xterm", { true, true, true, ColourDepth::Palette8 } },
        AbilitiesCase { nullptr, "screen", { true, true, true, ColourDepth::Palette8 } },
        // The Linux console: no alternate screen.
        AbilitiesCase { nullptr, "linux", { true, false, false, ColourDepth::Palette8 } },
        AbilitiesCase { nullptr, "vt100", { true, false, true, ColourDepth::Monochrome } },
        // No cursor addressing at all.
        AbilitiesCase { nullptr, "dumb", { false, false, false, ColourDepth::Monochrome } },
        // Unknown to terminfo: taken for an xterm in the colours its name suggests.
        AbilitiesCase { nullptr, "no-such-terminal-256color", { true, true, true, ColourDepth::Palette256 } }),
    testsupport::CasePrinted());

} // namespace
