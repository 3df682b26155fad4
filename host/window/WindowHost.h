#pragma once

// The window host: the game's 640 × 200 screen in an SDL2 window, for a player at a desktop.
//
// Supports:
// - no window in the text mode; the window "Molventarik" from the switch into the graphics mode
//   until the display is given back;
// - the screen at 4:3 (a pixel 2.4 times as tall as wide), by default 1280 × 960 times the
//   desktop's scale or the largest that fits the desktop with the window's frame, the whole
//   window on the screen (host/window/WindowFit.h), letterboxed when resized, crisp at any
//   size, high DPI;
// - no window in a Wayland compositor without a seat, where SDL 2.26 would crash;
// - desktop fullscreen on Alt+Enter and F11, also where no window manager takes the request;
// - the keyboard through SDL's text input and key-down events (host/window/SdlKeys.h);
// - drawing only when the console presents a changed screen, or the window was exposed or
//   resized; waiting blocks in SDL's event queue, so a game waiting for a key uses no processor;
// - keyboard input redirected from a pipe or file, read on a thread while the window lives on;
// - the audio device of host/shared/SdlAudio.h, or silence without one; the beep is the X11 bell;
// - the break texts and the error report, once the window is gone, also on standard error;
// - closing the window ends the program with status 0; SIGINT, SIGTERM and SIGHUP end it with
//   128 plus the signal's number;
// - F12 keeps the screen: a picture in the pictures folder (host/window/ScreenPicture.h), said on
//   standard error once the window is gone, and its text on the clipboard.
// Not supported: the mouse, more than one window.

#include "console/Host.h"
#include "host/shared/AudioOutput.h"
#include "host/shared/LeftMessages.h"
#include "host/window/SdlKeys.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

namespace host {

class InputPump;
class SignalEvents;
class WindowPresenter;

class WindowHost final : public console::Host {
public:
    // Nothing when there is no display, only a Wayland compositor without a seat, or SDL's video
    // cannot start there.
    static std::unique_ptr<WindowHost> open();
    ~WindowHost() override;

    void enterGraphicsMode() override;
    void present(const console::Screen& screen) override;
    void restoreDisplay() override;

    console::Nanoseconds now() override;
    console::TimeOfDay timeOfDay() override;

    void pollEvents(console::HostEvents& events) override;
    console::HostAbilities abilities() const override { return { m_inputRedirected, false, true }; }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override;

    console::InputRead readInput() override;
    void leaveMessage(std::string_view text) override { m_leftMessages.add(text); }

    void beep() override;
    console::AudioSink& audio() override { return m_audio.sink(); }

private:
    WindowHost(std::unique_ptr<SignalEvents> signals, Uint32 firstUserEvent, bool inputRedirected);
    bool openWindow();
    void fitOnDesktop();
    void handle(const SDL_Event& event, console::HostEvents& events);
    void handleWindowEvent(const SDL_WindowEvent& event, console::HostEvents& events);
    void requestEnd(int exitStatus, console::HostEvents& events);
    void toggleFullscreen();
    void keepScreen();
    void tellWherePicturesWent();
    void enterFullscreen();
    void leaveFullscreen();

    std::unique_ptr<SignalEvents> m_signals;
    Uint32 m_signalEvent;
    Uint32 m_inputEvent;
    SDL_Window* m_window = nullptr;
    bool m_shown = false; // once, when the window manager first places the window
    std::unique_ptr<WindowPresenter> m_presenter;
    SdlKeys m_keys;
    bool m_inputRedirected = false;
    std::unique_ptr<InputPump> m_input;
    LeftMessages m_leftMessages; // for standard error once the window is gone
    // Where a window without a frame stood before it was made fullscreen.
    std::optional<SDL_Rect> m_windowedPlace;
    AudioOutput m_audio;
    const console::Screen* m_presented = nullptr; // the console's screen, once it was presented
    std::string m_picturesFolder;
    int m_picturesSaved = 0;
    std::string m_pictureFault;
};

} // namespace host
