#pragma once

namespace host {

// What the Wayland compositor that WAYLAND_DISPLAY names offers the window, asked over a
// connection of its own before SDL makes one. SDL 2.26 takes a seat (the keyboard's and the
// pointer's) for granted and crashes in a compositor without one, such as a kiosk's or
// Weston's headless back end; the game then plays where it can instead.
enum class WaylandSeat {
    Offered,
    Missing,
    // No compositor answered: SDL would find none either.
    Unreachable,
};

// A build without libwayland-client cannot ask, and leaves the question to SDL as Offered.
WaylandSeat waylandSeat();

} // namespace host
