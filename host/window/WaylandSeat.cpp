#include "host/window/WaylandSeat.h"

#if defined(MOLVENTARIK_WAYLAND_CLIENT)
#include <wayland-client.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#endif

namespace host {

#if defined(MOLVENTARIK_WAYLAND_CLIENT)

namespace {

void noteSeat(void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

void ignoreRemoval(void*, wl_registry*, std::uint32_t) { }

// libwayland's complaints (an unusable XDG_RUNTIME_DIR, say) would land on the terminal that
// the game falls back to; SDL, asked next, finds the same and falls back quietly.
void quiet(const char*, va_list) { }

} // namespace

WaylandSeat waylandSeat()
{
    wl_log_set_handler_client(quiet);
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return WaylandSeat::Unreachable;
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener { noteSeat, ignoreRemoval };
    wl_registry_add_listener(registry, &listener, &seat);
    // The globals are announced in answer to the registry's request: one round trip has them all.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat ? WaylandSeat::Offered : WaylandSeat::Missing;
}

#else

WaylandSeat waylandSeat() { return WaylandSeat::Offered; }

#endif

} // namespace host
