#pragma once

// The window's keyboard: SDL's key-down and text events turned into the console's key reports.
//
// - Characters come from text input, so that every layout, AltGr and dead keys give what the
//   player sees on the key cap; they are converted to code page 437, and a character that it
//   lacks gives nothing.
// - Key-down events give everything that has no text: Enter, Backspace, Tab, Esc, the control
//   characters of Ctrl with a letter or with [ \ ] 6 -, and the special keys with their
//   modifiers. Alt is the left Alt key; the right one is AltGr on the layouts that have it.
// - A key-down that was delivered swallows the text event SDL sends for the same press (it
//   comes before the key is released), so that Alt+A is the special key only, never also the
//   letter. Text that comes with no key-down (an input method, a remapped key) is kept.
// - Shift, Ctrl, Alt, the Windows keys and the lock keys alone are modifier presses; Ctrl+Pause
//   and Ctrl+Scroll Lock are the break, Pause alone and Ctrl+Num Lock the pause.
// - Alt+Enter and F11 belong to the window (fullscreen) and never reach the game, not even as
//   the modifier press of Alt.

#include "console/Host.h"

#include <SDL.h>

namespace host {

class SdlKeys {
public:
    // What the window does itself with a key, instead of handing it to the game.
    enum class WindowCommand { None, ToggleFullscreen };

    WindowCommand keyDown(const SDL_Keysym& key, bool repeat, console::HostEvents& events);
    void keyUp(const SDL_Keysym& key, console::HostEvents& events);
    void textInput(const char* utf8, console::HostEvents& events);

private:
    // Whether the key just pressed delivered what a text event of the same press would repeat.
    bool deliverKeyDown(const SDL_Keysym& key, console::HostEvents& events);
    void deliverPendingAlt(console::HostEvents& events);

    // The key pressed last was delivered and is still down: its text is no second event.
    bool m_textTaken = false;
    // Alt went down alone: a modifier press once Alt goes up or another key down, none when
    // the other key is Enter, for the window.
    bool m_altPending = false;
};

} // namespace host
