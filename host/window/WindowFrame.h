#pragma once

// The frame a window manager puts around the window: its title bar, its borders, and whatever
// else its frame window holds, such as the shadows Weston draws around X11 windows.

#include <SDL.h>

namespace host {

// Pixels on each side of the window's own area.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The frame as far as it is known: the window manager's _NET_FRAME_EXTENTS, which SDL reads, and
// on X11 the window that the window manager put the window into, for those that do not say (as
// Weston's for XWayland). No frame where there is no window manager, or none yet.
WindowFrame frameOf(SDL_Window* window);

} // namespace host
