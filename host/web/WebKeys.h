#pragma once

#include "console/Host.h"
#include "console/PcKeyboard.h"

#include <cstdint>
#include <string_view>

namespace host {

// A key press of the page's keyboard, named as a key of the PC keyboard, whose meaning the
// console's PcKeyboard gives: the letters by the layout's letter (or, on a layout without
// Latin letters, by their place), the digit row, minus, equals, the brackets, the backslash
// and the space bar by their place, every other key by the name the page gives it. Printable
// characters come from the text the key gives (ü, ä, ö, ß on a German layout among them). The
// page's own keys (full screen) never come here.
struct PageKey {
    std::string_view key;  // KeyboardEvent.key when it names a key ("Enter", "ArrowUp"), else empty
    std::string_view code; // KeyboardEvent.code
    char32_t text = 0;     // the character the key gives, when it gives one
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

console::PcKeyPress pcKeyOf(const PageKey& key);

void deliverPageKey(const PageKey& key, console::HostEvents& events);

} // namespace host
