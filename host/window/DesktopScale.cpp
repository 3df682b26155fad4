#include "host/window/DesktopScale.h"

#include "host/window/Xlib.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace host {

namespace {

constexpr double baseDpi = 96;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<double> serverDpiOf(Display* display)
{
    static const auto defaultScreen = xlibFunction<int(Display*)>("XDefaultScreen");
    static const auto width = xlibFunction<int(Display*, int)>("XDisplayWidth");
    static const auto widthMm = xlibFunction<int(Display*, int)>("XDisplayWidthMM");
    if (!defaultScreen || !width || !widthMm)
        return std::nullopt;
    const int screen = defaultScreen(display);
    const int millimetres = widthMm(display, screen);
    if (millimetres <= 0)
        return std::nullopt;
    return width(display, screen) * 25.4 / millimetres;
}

std::optional<double> xftDpiOf(Display* display)
{
    static const auto resources = xlibFunction<char*(Display*)>("XResourceManagerString");
    const char* text = resources ? resources(display) : nullptr;
    return text ? xftDpiIn(text) : std::nullopt;
}

} // namespace

double x11Scale(const X11ScaleSettings& settings)
{
    const std::optional<double> dpi = settings.xftDpi ? settings.xftDpi : settings.serverDpi;
    const double dpiScale = dpi ? std::round(*dpi / baseDpi * 4) / 4 : 1;
    return std::max({ 1.0, dpiScale, static_cast<double>(settings.gdkScale.value_or(1)) });
}

std::optional<double> xftDpiIn(std::string_view resources)
{
    constexpr std::string_view name = "Xft.dpi";
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view {} : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != name)
            continue;
        const std::string_view value = trimmed(line.substr(colon + 1));
        double dpi = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
        if (error == std::errc {} && rest == value.data() + value.size() && dpi > 0)
            return dpi;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<int> gdkScaleOf(const char* value)
{
    if (!value)
        return std::nullopt;
    const std::string_view text = value;
    int scale = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc {} || rest != text.data() + text.size() || scale < 1)
        return std::nullopt;
    return scale;
}

double desktopScale(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 1;
    Display* display = info.info.x11.display;
    return x11Scale({ xftDpiOf(display), serverDpiOf(display), gdkScaleOf(std::getenv("GDK_SCALE")) });
}

} // namespace host
