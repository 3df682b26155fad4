#pragma once

// Where the window goes on the desktop and how large it is: the 640 × 200 screen at 4:3, as
// large as the desktop's scale asks and the usable area allows with the window's frame, the
// frame and all inside that area.

#include "host/window/WindowFrame.h"

#include <SDL.h>

namespace host {

// 1280 × 960 at the scale of 96 dpi.
constexpr int defaultWindowWidth = 1280;
constexpr int defaultWindowHeight = 960;
// The smallest 4:3 size at which every pixel of the image is at least one pixel of the screen
// wide: smaller, whole columns of the glyphs would be dropped.
constexpr int minimumWindowWidth = 640;
constexpr int minimumWindowHeight = 480;

// Room for the window's frame before the window manager has said what it is: a title bar, as
// large as the desktop's scale makes it.
WindowFrame expectedFrame(double scale);

// 1280 × 960 times the scale, or the largest 4:3 that fits the usable area with the frame, but no
// smaller than 640 × 480: a display too small even for that gets the smallest window. The
// width is a multiple of 4, so that the height is exactly three quarters of it.
SDL_Rect windowSize(const SDL_Rect& usable, double scale, const WindowFrame& frame);

// The window (its own area, where it stands) made to fit the usable area with its frame: as it
// is when it fits; else as large as fits, at 4:3, moved no further than it must be to bring the
// frame inside, the top left first where the smallest window cannot fit.
SDL_Rect placedInside(const SDL_Rect& usable, const SDL_Rect& window, const WindowFrame& frame);

} // namespace host
