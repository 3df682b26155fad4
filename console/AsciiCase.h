#pragma once

namespace console {

// The capital of an ASCII letter; every other byte as it is. The macros and the number forms
// read their letters in either case.
constexpr char upperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace console
