#pragma once

// The names the cases of a table of tests carry: short, made only of letters, digits and
// underscores, and the same in every build, so that a failed case can be run again by its name
// (ctest --rerun-failed, ctest -R, --gtest_filter). Each is the fourth argument of
// INSTANTIATE_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A text as an identifier in the code's own style: its words run together, each after the first
// capitalised ("a lone Esc" is aLoneEsc), and numbers that stood apart kept apart by an underscore.
inline std::string identifierOf(std::string_view text)
{
    std::string identifier;
    bool gap = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '_') {
            gap = !identifier.empty();
            continue;
        }
        const bool afterANumber = !identifier.empty() && std::isdigit(static_cast<unsigned char>(identifier.back()));
        if (gap && std::isdigit(byte) && afterANumber)
            identifier += '_';
        identifier += gap ? static_cast<char>(std::toupper(byte)) : c;
        gap = false;
    }
    return identifier.empty() ? "empty" : identifier;
}

// A case that has a name of its own (its member `name`) is called by it.
struct CaseNamed {
    template<class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return identifierOf(info.param.name);
    }
};

// A case that is what it holds is called by what it prints as.
struct CasePrinted {
    template<class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return identifierOf(testing::PrintToString(info.param));
    }
};

// Cases that print alike once their punctuation is gone (lines of text that differ in a sign or a
// type suffix) are told apart by their place in the table, and cut short where they are long.
struct CaseNumbered {
    static constexpr std::size_t longest = 30;
    template<class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return std::to_string(info.index) + "_" + identifierOf(testing::PrintToString(info.param)).substr(0, longest);
    }
};

} // namespace testsupport
