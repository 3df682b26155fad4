// The window's size and place on the desktop: as large as the desktop's scale asks, at 4:3,
// within the usable area with its frame; and the desktop's scale from what X11 says of it.

#include "host/window/DesktopScale.h"
#include "host/window/WindowFit.h"
#include "tests/support/CaseNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using host::WindowFrame;

std::string textOf(const SDL_Rect& rect)
{
    return std::to_string(rect.w) + " x " + std::to_string(rect.h) + " at " + std::to_string(rect.x) + ", "
        + std::to_string(rect.y);
}

bool same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

struct SizeCase {
    std::string name;
    SDL_Rect usable;
    double scale;
    WindowFrame frame;
    int width;
    int height;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class WindowSizeTest : public testing::TestWithParam<SizeCase> { };

TEST_P(WindowSizeTest, IsThisLarge)
{
    const SizeCase& c = GetParam();
    const SDL_Rect size = host::windowSize(c.usable, c.scale, c.frame);
    EXPECT_EQ(size.w, c.width);
    EXPECT_EQ(size.h, c.height);
}

const WindowFrame titleBar { 48, 0, 0, 0 };
const WindowFrame titleBarAtTwice { 96, 0, 0, 0 };
// Weston's frame around an X11 window: its shadows, its title bar and its borders.
const WindowFrame westonFrame { 59, 38, 38, 38 };

INSTANTIATE_TEST_SUITE_P(DisplaysAndScales, WindowSizeTest,
    testing::Values(
        SizeCase { "1920 x 1080 at 96 dpi", { 0, 0, 1920, 1080 }, 1, titleBar, 1280, 960 },
        SizeCase { "3840 x 2160 at 96 dpi", { 0, 0, 3840, 2160 }, 1, titleBar, 1280, 960 },
        SizeCase { "3840 x 2160 at 192 dpi", { 0, 0, 3840, 2160 }, 2, titleBarAtTwice, 2560, 1920 },
        SizeCase { "2560 x 1440 at 144 dpi", { 0, 0, 2560, 1440 }, 1.5, titleBar, 1856, 1392 },
        SizeCase { "1920 x 1080 at 192 dpi, the largest that fits", { 0, 0, 1920, 1080 }, 2, titleBarAtTwice, 1312, 984 },
        SizeCase { "3840 x 2160 at 288 dpi, the largest that fits", { 0, 0, 3840, 2160 }, 3, titleBar, 2816, 2112 },
        SizeCase { "a panel's usable area", { 0, 32, 1280, 992 }, 1, titleBar, 1256, 942 },
        SizeCase { "1400 x 1000 with Weston's frame", { 0, 0, 1400, 1000 }, 1, westonFrame, 1204, 903 },
        SizeCase { "1280 x 1024 with borders at the sides", { 0, 0, 1280, 1024 }, 1, { 20, 4, 4, 4 }, 1272, 954 },
        SizeCase { "800 x 480, the smallest window", { 0, 0, 800, 480 }, 1, titleBar, 640, 480 },
        SizeCase { "1024 x 768", { 0, 0, 1024, 768 }, 1, titleBar, 960, 720 }),
    testsupport::CaseNamed());

struct PlaceCase {
    std::string name;
    SDL_Rect usable;
    SDL_Rect window;
    WindowFrame frame;
    SDL_Rect placed;
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class WindowPlaceTest : public testing::TestWithParam<PlaceCase> { };

TEST_P(WindowPlaceTest, IsPlacedSo)
{
    const PlaceCase& c = GetParam();
    const SDL_Rect placed = host::placedInside(c.usable, c.window, c.frame);
    EXPECT_TRUE(same(placed, c.placed)) << "placed " << textOf(placed) << ", not " << textOf(c.placed);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowPlaceTest,
    testing::Values(
        PlaceCase { "inside stays", { 0, 0, 1600, 1200 }, { 160, 120, 1280, 960 }, { 20, 1, 1, 1 }, { 160, 120, 1280, 960 } },
        PlaceCase { "Weston's window below the output's edge is made smaller", { 0, 0, 1400, 1000 },
            { 38, 59, 1269, 952 }, westonFrame, { 38, 59, 1204, 903 } },
        PlaceCase { "a frame off the left edge moves right", { 0, 0, 1600, 1200 }, { 0, 30, 1280, 960 }, { 24, 4, 4, 4 },
            { 4, 30, 1280, 960 } },
        PlaceCase { "past the bottom moves up", { 0, 32, 1600, 1168 }, { 100, 260, 1280, 960 }, { 24, 0, 0, 0 },
            { 100, 240, 1280, 960 } },
        PlaceCase { "above the usable area moves down", { 0, 32, 1600, 1168 }, { 100, 0, 1280, 960 }, { 24, 0, 0, 0 },
            { 100, 56, 1280, 960 } },
        PlaceCase { "too wide for the frame's sides", { 0, 0, 1280, 1024 }, { 0, 20, 1280, 960 }, { 20, 1, 1, 1 },
            { 1, 20, 1276, 957 } },
        PlaceCase { "the smallest window at the top left where it cannot fit", { 0, 0, 640, 480 }, { 0, 0, 640, 480 },
            { 20, 1, 1, 1 }, { 1, 20, 640, 480 } },
        PlaceCase { "on a second display", { 1920, 0, 1600, 1200 }, { 1800, 100, 1280, 960 }, {}, { 1920, 100, 1280, 960 } }),
    testsupport::CaseNamed());

struct ScaleCase {
    std::string name;
    host::X11ScaleSettings settings;
    double scale;
};

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

class X11ScaleTest : public testing::TestWithParam<ScaleCase> { };

TEST_P(X11ScaleTest, IsThis) { EXPECT_EQ(host::x11Scale(GetParam().settings), GetParam().scale); }

INSTANTIATE_TEST_SUITE_P(Settings, X11ScaleTest,
    testing::Values(
        ScaleCase { "nothing said", {}, 1 },
        ScaleCase { "the server at 96 dpi", { std::nullopt, 96.0, std::nullopt }, 1 },
        ScaleCase { "the server at 192 dpi", { std::nullopt, 192.0, std::nullopt }, 2 },
        ScaleCase { "Xft at 192 dpi", { 192.0, 96.0, std::nullopt }, 2 },
        ScaleCase { "Xft at 96 dpi outranks the server's 192", { 96.0, 192.0, std::nullopt }, 1 },
        ScaleCase { "GDK_SCALE 2", { std::nullopt, 96.0, 2 }, 2 },
        ScaleCase { "GDK_SCALE 2 and Xft at 192 dpi, as GNOME sets both", { 192.0, 96.0, 2 }, 2 },
        ScaleCase { "Xft at 144 dpi", { 144.0, std::nullopt, std::nullopt }, 1.5 },
        ScaleCase { "a monitor of 101 dpi keeps the size of 96", { std::nullopt, 101.0, std::nullopt }, 1 },
        ScaleCase { "120 dpi is a quarter more", { 120.0, std::nullopt, std::nullopt }, 1.25 },
        ScaleCase { "XWayland's 25 dpi is no smaller", { std::nullopt, 25.4, std::nullopt }, 1 }),
    testsupport::CaseNamed());

struct XftCase {
    std::string name;
    std::string resources;
    std::optional<double> dpi;
};

void PrintTo(const XftCase& c, std::ostream* out) { *out << c.name; }

class XftDpiTest : public testing::TestWithParam<XftCase> { };

TEST_P(XftDpiTest, IsRead) { EXPECT_EQ(host::xftDpiIn(GetParam().resources), GetParam().dpi); }

INSTANTIATE_TEST_SUITE_P(Resources, XftDpiTest,
    testing::Values(
        XftCase { "as xrdb writes it", "Xcursor.size:\t24\nXft.dpi:\t192\nXft.hinting:\t1\n", 192.0 },
        XftCase { "the last line without an end", "Xft.antialias:\t1\nXft.dpi: 144", 144.0 },
        XftCase { "a fraction", "Xft.dpi:\t120.5\n", 120.5 },
        XftCase { "not there", "Xft.antialias:\t1\n", std::nullopt },
        XftCase { "another program's dpi", "XTerm.dpi:\t192\n", std::nullopt },
        XftCase { "not a number", "Xft.dpi:\tlarge\n", std::nullopt },
        XftCase { "zero", "Xft.dpi:\t0\n", std::nullopt },
        XftCase { "empty", "", std::nullopt }),
    testsupport::CaseNamed());

struct GdkCase {
    const char* value;
    std::optional<int> scale;
};

void PrintTo(const GdkCase& c, std::ostream* out) { *out << (c.value ? c.value : "unset"); }

class GdkScaleTest : public testing::TestWithParam<GdkCase> { };

TEST_P(GdkScaleTest, IsRead) { EXPECT_EQ(host::gdkScaleOf(GetParam().value), GetParam().scale); }

INSTANTIATE_TEST_SUITE_P(Values, GdkScaleTest,
    testing::Values(GdkCase { nullptr, std::nullopt }, GdkCase { "2", 2 }, GdkCase { "1", 1 }, GdkCase { "0", std::nullopt },
        GdkCase { "1.5", std::nullopt }, GdkCase { "two", std::nullopt }, GdkCase { "", std::nullopt }),
    testsupport::CasePrinted());

} // namespace
