#pragma once

#include "console/Host.h"

#include <cstdint>
#include <string_view>

namespace host {

// A key press of the page's keyboard as the console's key events: printable characters by the
// text the key gives (ü, ä, ö, ß on a German layout among them), the editing keys by name, the
// Ctrl and Alt combinations by the key's letter or place, break on Ctrl+Pause (Ctrl+Break) and
// Ctrl+Scroll Lock, pause on Pause and Ctrl+Num Lock. The page's own keys (full screen) never
// come here.
struct PageKey {
    std::string_view key;  // KeyboardEvent.key when it names a key ("Enter", "ArrowUp"), else empty
    std::string_view code; // KeyboardEvent.code
    char32_t text = 0;     // the character the key gives, when it gives one
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

void deliverPageKey(const PageKey& key, console::HostEvents& events);

} // namespace host
