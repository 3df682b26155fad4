#include "host/window/WindowBell.h"

#include "host/window/Xlib.h"

#include <SDL_syswm.h>

namespace host {

void ringBell(SDL_Window* window)
{
    if (!window)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    static const auto bell = xlibFunction<int(Display*, int)>("XBell");
    static const auto flush = xlibFunction<int(Display*)>("XFlush");
    if (!bell || !flush)
        return;
    bell(info.info.x11.display, 0);
    flush(info.info.x11.display);
}

} // namespace host
