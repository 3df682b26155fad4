#pragma once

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

private:
    using Entry = std::variant<const std::string*, const float*>;
    std::string referenceTo(Entry entry);
    std::vector<Entry> m_entries;
};

} // namespace console
