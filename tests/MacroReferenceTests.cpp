// The play and the draw macro take their X references alike: a chain of texts, each running the
// next, may be as deep as the deepest reference and no deeper.

#include "tests/support/TestConsole.h"

#include "console/Variables.h"

#include <array>
#include <ostream>
#include <string>

namespace {

using console::ErrorKind;

struct DepthCase {
    const char* name;
    bool draw;
    int references; // nested, from the macro itself to the innermost text
    std::optional<ErrorKind> failure;
    friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
};

class ReferenceDepthTest : public ::testing::TestWithParam<DepthCase> { };

TEST_P(ReferenceDepthTest, RunsAsDeepAsTheDeepestReferenceAndNoDeeper)
{
    const DepthCase& c = GetParam();
    TestConsole test;
    TestConsole::inGraphicsMode(test);
    constexpr int deepest = console::Variables::deepestReference;
    std::array<std::string, deepest + 2> texts;
    // texts[0] is the macro; texts[i] runs texts[i + 1]; the innermost one plays or draws.
    texts[static_cast<std::size_t>(c.references)] = c.draw ? "F2" : "c";
    for (int i = c.references - 1; i >= 0; --i)
        texts[static_cast<std::size_t>(i)] = "X" + test.console.stringRef(texts[static_cast<std::size_t>(i + 1)]);
    const std::string& macro = texts[0];
    EXPECT_EQ(failureOf(test, [&] { c.draw ? test.console.draw(macro) : test.console.play(macro); }), c.failure);
    if (c.failure)
        return;
    if (c.draw) {
        EXPECT_EQ(test.screen().pixel(322, 102), 15);
    } else {
        EXPECT_EQ(test.host.sink.sounds.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReferenceDepthTest,
    ::testing::Values(DepthCase { "playAtTheDeepest", false, console::Variables::deepestReference, std::nullopt },
        DepthCase { "playOneDeeper", false, console::Variables::deepestReference + 1, ErrorKind::IllegalFunctionCall },
        DepthCase { "drawAtTheDeepest", true, console::Variables::deepestReference, std::nullopt },
        DepthCase { "drawOneDeeper", true, console::Variables::deepestReference + 1, ErrorKind::IllegalFunctionCall }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
