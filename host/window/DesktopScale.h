#pragma once

// How much larger than at 96 dpi the desktop draws what it shows, for the window's size: 2 on a
// high-density screen set up for it, 1 on most others.

#include <SDL.h>

#include <optional>
#include <string_view>

namespace host {

// What an X desktop says of its scale, each where it says it.
struct X11ScaleSettings {
    std::optional<double> xftDpi;    // Xft.dpi in the resource database, as the desktop's fonts use it
    std::optional<double> serverDpi; // the screen's pixels by the millimetres the X server gives
    std::optional<int> gdkScale;     // GDK_SCALE, GTK's whole-number scale of its windows
};

// The larger of GDK_SCALE and the DPI's by 96, where Xft.dpi, the desktop's own choice, outranks
// the server's, which often comes from a monitor's description rather than from the user. Rounded
// to a quarter, as desktops offer their scales, so that a monitor of 100 dpi keeps the size of
// 96; never below 1, since the window is no smaller than it always was.
double x11Scale(const X11ScaleSettings& settings);

// Xft.dpi in the text of an X resource database (XResourceManagerString's): nothing when it is
// not there or not a positive number.
std::optional<double> xftDpiIn(std::string_view resources);

// GDK_SCALE's value: a whole number from 1, else nothing.
std::optional<int> gdkScaleOf(const char* value);

// The scale of the desktop the window is on. Wayland scales a window by its output's scale
// itself, in SDL's units of size, so there it is 1.
double desktopScale(SDL_Window* window);

} // namespace host
