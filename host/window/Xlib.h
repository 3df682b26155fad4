#pragma once

// Xlib's functions, taken from the library that SDL loaded rather than linked, so that the
// program still starts where there is no X11 at all.

namespace host {

// The function of this name, or null where SDL has not loaded Xlib (no X display, or Wayland).
void* xlibSymbol(const char* name);

template<class Function>
Function* xlibFunction(const char* name)
{
    return reinterpret_cast<Function*>(xlibSymbol(name));
}

} // namespace host
