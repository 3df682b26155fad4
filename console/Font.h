#pragma once

#include <array>
#include <cstdint>

namespace console {

// The standard 8 x 8 PC font of code page 437: eight bytes per character, one per pixel row
// from the top, the most significant bit the leftmost pixel.
extern const std::array<std::uint8_t, 2048> fontGlyphs;

inline std::uint8_t glyphRow(std::uint8_t character, int row)
{
    return fontGlyphs[static_cast<std::size_t>(character * 8 + row)];
}

} // namespace console
