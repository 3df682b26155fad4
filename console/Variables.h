#pragma once

#include "console/RuntimeError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace console {

// The program's variables that a music or drawing macro can name after its X command.
//
// A reference is three bytes: a 0 byte, which no macro command begins with, then the index of
// the variable in this table, low byte first. The macro therefore never contains the variable's
// text: it is read only when the X command runs.
class Variables {
public:
    std::string stringRef(const std::string& variable);
    std::string numberRef(const float& variable);

    struct Malformed { };
    struct NotAString { };
    using Lookup = std::variant<const std::string*, NotAString, Malformed>;

    // Reads the reference that starts at `position` of `macro` and moves `position` past it.
    Lookup resolve(std::string_view macro, std::size_t& position) const;

    // A macro may run a text through X that runs another, and so on, this many references
    // deep; one more, as a text that runs itself would need, is an Illegal function call.
    static constexpr int deepestReference = 32;
    using Referenced = std::variant<const std::string*, ErrorKind>;
    // The text that the X command of a macro run `depth` references deep (0: the macro itself)
    // runs next, its reference starting at `position`; or the error that stops the macro. The
    // play and the draw macro both take their references here.
    Referenced referencedText(std::string_view macro, std::size_t& position, int depth) const;

private:
    using Entry = std::variant<const std::string*, const float*>;
    std::string referenceTo(Entry entry);
    std::vector<Entry> m_entries;
};

} // namespace console
