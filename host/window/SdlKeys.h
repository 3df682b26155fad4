#pragma once

// The window's keyboard: SDL's key-down and text events turned into the PC keyboard's keys,
// whose meaning the console's PcKeyboard gives.
//
// - Characters come from text input, so that every layout, AltGr and dead keys give what the
//   player sees on the key cap; a character that code page 437 lacks gives nothing.
// - Key-down events name the PC key: letters by the layout's letter, the digit row, minus,
//   equals and the brackets and backslash by their place (so that Ctrl+] is the key right of
//   P on every layout), everything else by SDL's name for it. Alt is the left Alt key; the
//   right one is AltGr on the layouts that have it. The keypad is the cursor keys when Num
//   Lock is off, or Shift turns it around.
// - A key-down that delivered swallows the text event SDL sends for the same press (it
//   comes before the key is released), so that Alt+A is the special key only, never also the
//   letter. Text that comes with no key-down (an input method, a remapped key) is kept.
// - Alt+Enter and F11 belong to the window (fullscreen) and never reach the game, not even as
//   the press of Alt alone: that one is delivered once Alt goes up or another key down.

#include "console/Host.h"
#include "console/PcKeyboard.h"

#include <SDL.h>

#include <optional>

namespace host {

// The PC key that an SDL key-down names, with its modifiers.
console::PcKeyPress pcKeyOf(const SDL_Keysym& key);

class SdlKeys {
public:
    // What the window does itself with a key, instead of handing it to the game.
    // F12 alone keeps the screen, as a picture and as text on the clipboard: a key with a
    // modifier would hand the game the modifier's press first. With a modifier, F12 is the
    // game's key.
    enum class WindowCommand { None,
        ToggleFullscreen,
        KeepScreen };

    WindowCommand keyDown(const SDL_Keysym& key, bool repeat, console::HostEvents& events);
    void keyUp(const SDL_Keysym& key, console::HostEvents& events);
    void textInput(const char* utf8, console::HostEvents& events);

private:
    void deliver(const console::PcKeyPress& press, console::HostEvents& events);
    void deliverPendingAlt(console::HostEvents& events);

    // The key pressed last was delivered and is still down: its text is no second event.
    bool m_textTaken = false;
    // Alt went down alone, the first key of Alt+Enter perhaps: its press waits.
    std::optional<console::PcKeyPress> m_pendingAlt;
};

} // namespace host
