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
    const TerminalAbilities abilities = host::terminalAbilitiesOf({ GetParam().term, GetParam().colorTerm });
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

// The colours where the terminal says more of itself than its entry: xterm's and VTE's own
// variables, which its programs inherit, tmux and screen included.
struct ColoursCase {
    const char* name;
    host::TerminalNames names;
    ColourDepth expected;
};

void PrintTo(const ColoursCase& c, std::ostream* out) { *out << c.name; }

struct TerminalColoursTest : ::testing::TestWithParam<ColoursCase> { };

TEST_P(TerminalColoursTest, AreTheMostTheTerminalIsKnownToShow)
{
    EXPECT_EQ(host::terminalAbilitiesOf(GetParam().names).depth, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Environments, TerminalColoursTest,
    ::testing::Values(ColoursCase { "xterm alone", { "xterm" }, ColourDepth::Palette8 },
        ColoursCase { "Debian's xterm", { "xterm", nullptr, "XTerm(379)" }, ColourDepth::Palette256 },
        ColoursCase { "xterm-color in xterm", { "xterm-color", nullptr, "XTerm(379)" }, ColourDepth::Palette256 },
        ColoursCase { "xterm with truecolor", { "xterm", "truecolor", "XTerm(379)" }, ColourDepth::TrueColour },
        ColoursCase { "a new VTE", { "xterm", nullptr, nullptr, "7006" }, ColourDepth::TrueColour },
        ColoursCase { "the first VTE with 24 bits", { "xterm", nullptr, nullptr, "3600" }, ColourDepth::TrueColour },
        ColoursCase { "an old VTE", { "xterm", nullptr, nullptr, "3405" }, ColourDepth::Palette256 },
        ColoursCase { "an empty VTE_VERSION", { "xterm", nullptr, nullptr, "" }, ColourDepth::Palette8 },
        ColoursCase { "a VTE_VERSION that is no number", { "xterm", nullptr, nullptr, "new" }, ColourDepth::Palette8 },
        ColoursCase { "xterm-256color in an old VTE", { "xterm-256color", nullptr, nullptr, "3405" },
            ColourDepth::Palette256 },
        ColoursCase { "screen in xterm", { "screen", nullptr, "XTerm(379)" }, ColourDepth::Palette8 },
        ColoursCase { "screen in VTE", { "screen", nullptr, nullptr, "7006" }, ColourDepth::Palette8 },
        ColoursCase { "the Linux console", { "linux", nullptr, "XTerm(379)", "7006" }, ColourDepth::Palette8 },
        ColoursCase { "xterm-mono in xterm", { "xterm-mono", nullptr, "XTerm(379)" }, ColourDepth::Monochrome }),
    testsupport::CaseNamed());

} // namespace
