#pragma once

// The screen kept outside the game: a picture of its 640 × 200 pixels in their 16 colours, for a
// player to show somewhere (its text is console/ScreenText.h).

#include "console/Screen.h"

#include <optional>
#include <string>

namespace host {

// Writes the screen as an indexed PNG of 4 bits a pixel, with the palette's 16 colours and the
// pixels' aspect (2.4 times as tall as wide), into a new file in `folder` named after the local
// date and time (molventarik-20270101-213000.png; -2 and on after it when that name is taken).
// The file's path, or nothing with `error` saying why.
std::optional<std::string> saveScreenPicture(const console::Screen& screen, const std::string& folder, std::string& error);

// The player's pictures folder (`xdg-user-dir PICTURES`), else the home folder.
std::string picturesFolder();

} // namespace host
