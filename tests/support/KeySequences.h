#pragma once

// Key events in the order they are typed, for the tests of the line editor and of what the
// documents say the keys do.

#include "console/KeyEvent.h"

#include <string_view>
#include <vector>

namespace testsupport {

using Keys = std::vector<console::KeyEvent>;

// Each byte a character event.
inline Keys chars(std::string_view text)
{
    Keys keys;
    for (char c : text)
        keys.push_back(console::KeyEvent::ofCharacter(static_cast<std::uint8_t>(c)));
    return keys;
}

inline Keys key(console::Key which, std::uint8_t modifiers = 0, std::uint8_t code = 0)
{
    return { console::KeyEvent::ofKey(which, modifiers, code) };
}

inline Keys operator+(Keys first, const Keys& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace testsupport
