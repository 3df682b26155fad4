#include "host/window/WindowHost.h"

#include "console/ScreenText.h"
#include "host/Hosts.h"
#include "host/shared/InputPump.h"
#include "host/shared/InputStream.h"
#include "host/shared/SignalEvents.h"
#include "host/shared/SystemClock.h"
#include "host/window/DesktopScale.h"
#include "host/window/WaylandSeat.h"
#include "host/window/WindowBell.h"
#include "host/window/ScreenPicture.h"
#include "host/window/WindowFit.h"
#include "host/window/WindowFrame.h"
#include "host/window/WindowPresenter.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace host {

namespace {

constexpr const char* windowTitle = "Molventarik";

// Only the window systems that the environment names: probing one that is not there can make
// its client library complain on the terminal the game falls back to. Of Wayland, only a
// compositor that SDL can open a window in without crashing. Empty when none is left.
std::string videoDrivers()
{
    const char* x11Display = std::getenv("DISPLAY");
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    std::string drivers = x11Display ? "x11" : "";
    if (!waylandDisplay)
        return drivers;
    switch (waylandSeat()) {
    case WaylandSeat::Offered:
        return drivers.empty() ? "wayland" : drivers + ",wayland";
    case WaylandSeat::Missing:
        // Without an X display as well the player would otherwise not know why there is no window.
        if (!x11Display)
            std::fprintf(stderr, "molventarik: the Wayland compositor %s offers no seat (no keyboard) for a window; playing without one.\n", waylandDisplay);
        return drivers;
    case WaylandSeat::Unreachable:
        return drivers;
    }
    return drivers;
}

// The desktop's area for windows (without its panels) on the display, or one larger than any
// window where SDL cannot say.
SDL_Rect usableArea(int display)
{
    SDL_Rect usable {};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return { 0, 0, 1 << 15, 1 << 15 };
    return usable;
}

// Whole milliseconds, rounded up, so that a wait never wakes just before its deadline and
// comes back for a zero-length one.
int millisecondsUntil(console::Nanoseconds left)
{
    const console::Nanoseconds milliseconds = (left + 999'999) / 1'000'000;
    return milliseconds > INT_MAX ? INT_MAX : static_cast<int>(milliseconds);
}

// Wakes the event queue from another thread; SDL's queue takes events from any thread.
void pushEvent(Uint32 type, int code)
{
    SDL_Event event {};
    event.type = type;
    event.user.code = code;
    SDL_PushEvent(&event);
}

} // namespace

std::unique_ptr<console::Host> makeWindowHost() { return WindowHost::open(); }

std::unique_ptr<WindowHost> WindowHost::open()
{
    // Before a connection to the display is opened, which could otherwise be the descriptor
    // asked about.
    const bool inputRedirected = standardInputIsStream();
    const std::string drivers = videoDrivers();
    if (drivers.empty())
        return nullptr;
    // Before SDL starts a thread, so that every thread leaves the signals to the watcher.
    auto signals = std::make_unique<SignalEvents>(std::vector<int> { SIGINT, SIGTERM, SIGHUP });
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // SDL's software renderer: a frame is drawn only when the screen changed, a few
    // milliseconds at the default size, while an OpenGL context (Mesa's in particular) would
    // add a hundred megabytes to the process for no visible gain.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return nullptr;
    const Uint32 firstUserEvent = SDL_RegisterEvents(2);
    if (firstUserEvent == static_cast<Uint32>(-1)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<WindowHost> host(new WindowHost(std::move(signals), firstUserEvent, inputRedirected));
    // The window is made now, hidden, so that a display that cannot show one is found out
    // while the terminal can still take over.
    if (!host->openWindow())
        return nullptr;
    host->m_signals->start([type = host->m_signalEvent](int signalNumber) { pushEvent(type, signalNumber); });
    return host;
}

WindowHost::WindowHost(std::unique_ptr<SignalEvents> signals, Uint32 firstUserEvent, bool inputRedirected)
    : m_signals(std::move(signals))
    , m_signalEvent(firstUserEvent)
    , m_inputEvent(firstUserEvent + 1)
    , m_inputRedirected(inputRedirected)
    , m_audio(AudioOutput::open())
{
}

// The window stays, hidden once the display is given back, until the program's connections to
// the X server close at its exit. SDL wakes its own wait with a message to the window sent on a
// connection of its own, which the server may take after it has destroyed the window for the
// other: the error would end the program with status 1 as SDL closes that connection. Without
// a window (it could not be made) nothing was waited on, and SDL's video is closed.
WindowHost::~WindowHost()
{
    m_input.reset();
    m_audio.close();
    m_presenter.reset();
    if (!m_window)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window is made at the size of 96 dpi, and then given the desktop's scale, which is read
// over SDL's connection to the display.
bool WindowHost::openWindow()
{
    const SDL_Rect usable = usableArea(0);
    const SDL_Rect size = windowSize(usable, 1, expectedFrame(1));
    m_window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
        SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window)
        return false;
    SDL_SetWindowMinimumSize(m_window, minimumWindowWidth, minimumWindowHeight);
    const double scale = desktopScale(m_window);
    const SDL_Rect scaled = windowSize(usable, scale, expectedFrame(scale));
    if (scaled.w != size.w) {
        SDL_SetWindowSize(m_window, scaled.w, scaled.h);
        SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    m_presenter = WindowPresenter::create(m_window);
    if (!m_presenter) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    return true;
}

// Once the window manager has put its frame around the window and placed it, the window is
// brought inside the usable area, frame and all, where it is not: a window manager may place a
// window whose frame it did not tell of beforehand partly off the screen (Weston's for XWayland
// put the bottom of one below the output's edge). Only on X11: a Wayland compositor places its
// windows itself, and does not say where.
void WindowHost::fitOnDesktop()
{
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11")
        return;
    // SDL learns where the window manager put the window from the events it has sent since.
    SDL_PumpEvents();
    SDL_Rect window {};
    SDL_GetWindowPosition(m_window, &window.x, &window.y);
    SDL_GetWindowSize(m_window, &window.w, &window.h);
    const SDL_Rect placed = placedInside(usableArea(SDL_GetWindowDisplayIndex(m_window)), window, frameOf(m_window));
    if (placed.w != window.w || placed.h != window.h)
        SDL_SetWindowSize(m_window, placed.w, placed.h);
    if (placed.x != window.x || placed.y != window.y)
        SDL_SetWindowPosition(m_window, placed.x, placed.y);
}

void WindowHost::enterGraphicsMode()
{
    SDL_ShowWindow(m_window);
    if (!m_shown)
        fitOnDesktop();
    m_shown = true;
    SDL_RaiseWindow(m_window);
    SDL_StartTextInput();
}

void WindowHost::present(const console::Screen& screen)
{
    m_presented = &screen;
    if (m_presenter)
        m_presenter->present(screen);
}

void WindowHost::restoreDisplay()
{
    if (m_window) {
        SDL_StopTextInput();
        SDL_HideWindow(m_window);
    }
    // The window took with it what the console said last: it is written where it stays.
    m_leftMessages.writeTo(STDERR_FILENO);
    m_audio.tellWhySilent();
    tellWherePicturesWent();
}

void WindowHost::keepScreen()
{
    if (!m_presented)
        return;
    SDL_SetClipboardText(console::screenText(*m_presented).c_str());
    std::string fault;
    m_picturesFolder = picturesFolder();
    if (saveScreenPicture(*m_presented, m_picturesFolder, fault))
        ++m_picturesSaved;
    else
        m_pictureFault = fault;
}

// Once: a display given back twice says it once.
void WindowHost::tellWherePicturesWent()
{
    if (m_picturesSaved > 0)
        std::fprintf(stderr, "molventarik: %d %s of the screen in %s\n", m_picturesSaved,
            m_picturesSaved == 1 ? "picture" : "pictures", m_picturesFolder.c_str());
    if (!m_pictureFault.empty())
        std::fprintf(stderr, "molventarik: a picture of the screen could not be kept: %s\n", m_pictureFault.c_str());
    std::fflush(stderr);
    m_picturesSaved = 0;
    m_pictureFault.clear();
}

console::Nanoseconds WindowHost::now()
{
    return monotonicNow();
}

console::TimeOfDay WindowHost::timeOfDay()
{
    return localTimeOfDay();
}

void WindowHost::pollEvents(console::HostEvents& events)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handle(event, events);
}

// Redirected input that comes wakes the wait with an event of its own (the input pump's).
void WindowHost::waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool)
{
    SDL_Event event;
    int received = 0;
    if (!deadline) {
        received = SDL_WaitEvent(&event);
    } else {
        const console::Nanoseconds left = *deadline - now();
        if (left <= 0) {
            pollEvents(events);
            return;
        }
        received = SDL_WaitEventTimeout(&event, millisecondsUntil(left));
    }
    if (!received)
        return;
    handle(event, events);
    pollEvents(events);
}

console::InputRead WindowHost::readInput()
{
    if (!m_inputRedirected)
        return console::InputRead::end();
    if (!m_input)
        m_input = std::make_unique<InputPump>([type = m_inputEvent] { pushEvent(type, 0); });
    return inputReadOf(m_input->take());
}

void WindowHost::beep() { ringBell(m_window); }

void WindowHost::handle(const SDL_Event& event, console::HostEvents& events)
{
    switch (event.type) {
    case SDL_QUIT:
        requestEnd(0, events);
        return;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window, events);
        return;
    case SDL_KEYDOWN: {
        const SdlKeys::WindowCommand command = m_keys.keyDown(event.key.keysym, event.key.repeat != 0, events);
        if (command == SdlKeys::WindowCommand::ToggleFullscreen)
            toggleFullscreen();
        else if (command == SdlKeys::WindowCommand::KeepScreen)
            keepScreen();
        return;
    }
    case SDL_KEYUP:
        m_keys.keyUp(event.key.keysym, events);
        return;
    case SDL_TEXTINPUT:
        m_keys.textInput(event.text.text, events);
        return;
    case SDL_RENDER_TARGETS_RESET:
        if (m_presenter)
            m_presenter->redraw();
        return;
    case SDL_RENDER_DEVICE_RESET:
        if (m_presenter)
            m_presenter->recreateTextures();
        return;
    default:
        if (event.type == m_signalEvent)
            requestEnd(128 + event.user.code, events);
        return;
    }
}

void WindowHost::handleWindowEvent(const SDL_WindowEvent& event, console::HostEvents& events)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        requestEnd(0, events);
        return;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (m_presenter)
            m_presenter->redraw();
        return;
    default:
        return;
    }
}

void WindowHost::requestEnd(int exitStatus, console::HostEvents& events)
{
    events.push_back(console::InputEvent::endRequest(exitStatus));
}

void WindowHost::toggleFullscreen()
{
    if (!m_window)
        return;
    if ((SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP)
        leaveFullscreen();
    else
        enterFullscreen();
}

// Fullscreen is a request to the window manager, and where there is none nothing takes it:
// the window would keep its size while the picture is drawn for the display's. So a window
// without a frame is first made to cover the display itself, and what it shows then fits it
// either way. A framed window is left to its window manager, which gives it back its place as
// it was, frame and all: a place set by the program would be taken for the frame's while the
// window, just back from fullscreen, has no frame yet, and move it by the frame's width.
void WindowHost::enterFullscreen()
{
    SDL_Rect place {};
    SDL_GetWindowPosition(m_window, &place.x, &place.y);
    SDL_GetWindowSize(m_window, &place.w, &place.h);
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    const bool framed = SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) == 0 && (top > 0 || left > 0);
    if (framed) {
        m_windowedPlace.reset();
    } else {
        m_windowedPlace = place;
        SDL_Rect display {};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(m_window), &display) == 0) {
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
        }
    }
    SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// An unframed window's own size and place again, set as a window's size is set, so that the
// picture follows what the window really is.
void WindowHost::leaveFullscreen()
{
    SDL_SetWindowFullscreen(m_window, 0);
    if (!m_windowedPlace)
        return;
    SDL_SetWindowSize(m_window, m_windowedPlace->w, m_windowedPlace->h);
    SDL_SetWindowPosition(m_window, m_windowedPlace->x, m_windowedPlace->y);
    m_windowedPlace.reset();
}

} // namespace host
