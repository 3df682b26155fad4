#include "host/window/WindowBell.h"

#include <SDL_syswm.h>

#include <dlfcn.h>

namespace host {

namespace {

// SDL loads Xlib itself; its bell is taken from there rather than linked, so that the program
// still starts where there is no X11 at all.
void* x11Function(const char* name)
{
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return library ? dlsym(library, name) : nullptr;
}

} // namespace

void ringBell(SDL_Window* window)
{
    if (!window)
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    using Bell = int (*)(Display*, int);
    using Flush = int (*)(Display*);
    static const auto bell = reinterpret_cast<Bell>(x11Function("XBell"));
    static const auto flush = reinterpret_cast<Flush>(x11Function("XFlush"));
    if (!bell || !flush)
        return;
    bell(info.info.x11.display, 0);
    flush(info.info.x11.display);
}

} // namespace host
