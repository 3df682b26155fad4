#include "host/window/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr int titleBarAllowance = 48;

// The largest 4:3 of at most this width and height, its width a multiple of 4.
SDL_Rect largestFourByThree(int width, int height)
{
    const int units = std::min(width / 4, height / 3);
    return { 0, 0, units * 4, units * 3 };
}

SDL_Rect atLeastTheSmallest(SDL_Rect size)
{
    if (size.w < minimumWindowWidth)
        return { size.x, size.y, minimumWindowWidth, minimumWindowHeight };
    return size;
}

// The coordinate that brings [start, start + length) inside [low, high) while moving least, or
// low where it cannot fit.
int within(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

bool frameInside(const SDL_Rect& usable, const SDL_Rect& window, const WindowFrame& frame)
{
    return window.x - frame.left >= usable.x && window.y - frame.top >= usable.y
        && window.x + window.w + frame.right <= usable.x + usable.w
        && window.y + window.h + frame.bottom <= usable.y + usable.h;
}

} // namespace

WindowFrame expectedFrame(double scale)
{
    return { static_cast<int>(std::lround(titleBarAllowance * scale)), 0, 0, 0 };
}

SDL_Rect windowSize(const SDL_Rect& usable, double scale, const WindowFrame& frame)
{
    const SDL_Rect wanted = largestFourByThree(static_cast<int>(std::lround(defaultWindowWidth * scale)),
        static_cast<int>(std::lround(defaultWindowHeight * scale)));
    const SDL_Rect fit = largestFourByThree(usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom);
    return atLeastTheSmallest(fit.w < wanted.w ? fit : wanted);
}

SDL_Rect placedInside(const SDL_Rect& usable, const SDL_Rect& window, const WindowFrame& frame)
{
    if (frameInside(usable, window, frame))
        return window;
    const SDL_Rect fit = largestFourByThree(usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom);
    SDL_Rect placed = fit.w < window.w ? atLeastTheSmallest(fit) : SDL_Rect { 0, 0, window.w, window.h };
    placed.x = within(window.x - frame.left, placed.w + frame.left + frame.right, usable.x, usable.x + usable.w) + frame.left;
    placed.y = within(window.y - frame.top, placed.h + frame.top + frame.bottom, usable.y, usable.y + usable.h) + frame.top;
    return placed;
}

} // namespace host
