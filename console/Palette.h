#pragma once

#include <array>
#include <cstdint>

namespace console {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

// The standard 16-colour PC palette: each of red, green and blue at two thirds when on, plus
// one third of all three for intensity; colour 6 has its green halved, which makes it brown.
inline constexpr std::array<Rgb, 16> defaultPalette = { {
    { 0x00, 0x00, 0x00 }, // 0 black
    { 0x00, 0x00, 0xAA }, // 1 blue
    { 0x00, 0xAA, 0x00 }, // 2 green
    { 0x00, 0xAA, 0xAA }, // 3 cyan
    { 0xAA, 0x00, 0x00 }, // 4 red
    { 0xAA, 0x00, 0xAA }, // 5 magenta
    { 0xAA, 0x55, 0x00 }, // 6 brown
    { 0xAA, 0xAA, 0xAA }, // 7 light grey
    { 0x55, 0x55, 0x55 }, // 8 dark grey
    { 0x55, 0x55, 0xFF }, // 9 light blue
    { 0x55, 0xFF, 0x55 }, // 10 light green
    { 0x55, 0xFF, 0xFF }, // 11 light cyan
    { 0xFF, 0x55, 0x55 }, // 12 light red
    { 0xFF, 0x55, 0xFF }, // 13 light magenta
    { 0xFF, 0xFF, 0x55 }, // 14 yellow
    { 0xFF, 0xFF, 0xFF }, // 15 bright white
} };

} // namespace console
