#pragma once

#include "console/Utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// Code page 437, the character set of all of the game's texts, to and from Unicode. Every byte
// has a glyph, the control codes 1–31 and 127 included (☺ ☻ ♥ … ⌂), so that text written to a
// terminal or a stream shows what the screen shows and never carries raw control bytes.
char32_t unicodeOf(std::uint8_t cp437);

// The byte whose glyph is the given character, or nothing when code page 437 has no such glyph.
// Byte 0 is never returned, since it is no character the keyboard can deliver.
std::optional<std::uint8_t> cp437Of(char32_t character);

// Bytes of code page 437 as UTF-8 text.
std::string utf8Of(std::string_view cp437);

} // namespace console
