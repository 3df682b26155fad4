#pragma once

// Screens as a person can read them: a golden text (the characters and colours of every cell,
// plus any pixels that the text does not explain) and a PNG picture at the 4:3 aspect a player
// sees.

#include "console/Screen.h"

#include <string>

namespace testsupport {

// 25 rows of characters (UTF-8) between bars, then 25 rows of colours: the hex digit of each
// cell's colour, or '.' for a cell that holds no text. Then one line per run of pixels that
// differ from what the cells' text would show: "y x0-x1: colour".
std::string goldenText(const console::Screen& screen);

// Only the character rows, trailing blanks cut; handy for comparing texts in a test.
std::string textRow(const console::Screen& screen, int row);

// The screen as a PNG of 1280 × 960 pixels (two columns per pixel, 4.8 rows per pixel row).
bool writePng(const console::Screen& screen, const std::string& path);

} // namespace testsupport
