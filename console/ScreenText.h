#pragma once

// The screen's 80 × 25 cells as text, for a player to paste somewhere: what the window's
// clipboard key and the page's clipboard button give.

#include "console/Screen.h"

#include <string>

namespace console {

// The 25 rows as UTF-8, each byte as its glyph of code page 437, each row without its trailing
// blanks and ended by a line feed. A cell that holds no text (cleared, or only drawn in) is a
// blank.
std::string screenText(const Screen& screen);

} // namespace console
