#pragma once

#include <SDL.h>

namespace host {

// The desktop's bell for the window, where the window system has one (X11); otherwise nothing.
// A bell of its own leaves the sound sequence alone: no tone is slipped in between its sounds.
void ringBell(SDL_Window* window);

} // namespace host
