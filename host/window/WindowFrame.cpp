#include "host/window/WindowFrame.h"

#include "host/window/Xlib.h"

#include <SDL_syswm.h>

#include <algorithm>

namespace host {

namespace {

// The outermost window the window manager put this one into: its frame, or the window itself.
::Window outermostOf(Display* display, ::Window window)
{
    static const auto queryTree = xlibFunction<Status(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned*)>("XQueryTree");
    static const auto release = xlibFunction<int(void*)>("XFree");
    if (!queryTree || !release)
        return window;
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!queryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            release(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

// The frame from the window tree: how far the outermost window reaches beyond this one.
WindowFrame treeFrameOf(Display* display, ::Window window)
{
    static const auto attributesOf = xlibFunction<Status(Display*, ::Window, XWindowAttributes*)>("XGetWindowAttributes");
    static const auto translate = xlibFunction<Bool(Display*, ::Window, ::Window, int, int, int*, int*, ::Window*)>("XTranslateCoordinates");
    if (!attributesOf || !translate)
        return {};
    const ::Window outermost = outermostOf(display, window);
    if (outermost == window)
        return {};
    XWindowAttributes inner {};
    XWindowAttributes outer {};
    if (!attributesOf(display, window, &inner) || !attributesOf(display, outermost, &outer))
        return {};
    // A window manager's virtual root (a desktop larger than the screen, as some keep) is no
    // frame: the window's frame lies within it.
    if (outer.screen && outer.width >= outer.screen->width && outer.height >= outer.screen->height)
        return {};
    int x = 0;
    int y = 0;
    ::Window child = 0;
    // Where the window stands in its frame, whatever windows lie between.
    if (!translate(display, window, outermost, 0, 0, &x, &y, &child))
        return {};
    // The frame window's own border, outside the area the coordinates are counted in.
    const int border = outer.border_width;
    return { std::max(y + border, 0), std::max(x + border, 0), std::max(outer.height + border - y - inner.height, 0),
        std::max(outer.width + border - x - inner.width, 0) };
}

} // namespace

WindowFrame frameOf(SDL_Window* window)
{
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
        frame = {};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return frame;
    const WindowFrame tree = treeFrameOf(info.info.x11.display, info.info.x11.window);
    return { std::max(frame.top, tree.top), std::max(frame.left, tree.left), std::max(frame.bottom, tree.bottom),
        std::max(frame.right, tree.right) };
}

} // namespace host
