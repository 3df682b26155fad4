/*
 * Turns a Screen into strings that tests can compare and into a PNG file to look at. The text
 * forms read the cells, and the golden text also sets each pixel against the glyphs those cells
 * would draw, so that drawn graphics appear as runs of pixels. The picture is made from the pixels
 * alone: scaled, compressed and wrapped in chunks in memory, and written to disk only once
 * compression has succeeded. The screen is only read, and nothing is kept between calls.
 */
#include "tests/support/ScreenDump.h"

#include "console/Cp437.h"
#include "console/Font.h"
#include "console/Palette.h"

#include <cstdio>
#include <fstream>
#include <vector>
#include <zlib.h>

namespace testsupport {

using namespace console;

namespace {

// The colour a pixel would have if only the cells' text had been written.
std::uint8_t textPixel(const Screen& screen, int x, int y)
{
    // Pixels count from 0 but cells from 1: with cells 8 pixels wide, x = 17 lies in column 3.
    const Cell& cell = screen.cell(y / cellSize + 1, x / cellSize + 1);
    if (!cell.hasText)
        return 0;
    // The high bit of a glyph row is its leftmost pixel, so x = 17 tests 0x80 >> 1 = 0x40.
    const bool set = glyphRow(cell.character, y % cellSize) & (0x80 >> (x % cellSize));
    return set ? cell.colour : 0;
}

void appendUnexplainedPixels(std::string& out, const Screen& screen)
{
    for (int y = 0; y < screenHeight; ++y) {
        int x = 0;
        while (x < screenWidth) {
            const std::uint8_t colour = screen.pixel(x, y);
            if (colour == textPixel(screen, x, y)) {
                ++x;
                continue;
            }
            int end = x;
            // A run ends at a change of colour or at the first pixel the text explains. `end` is
            // inclusive, so a single pixel prints as "5-5".
            while (end + 1 < screenWidth && screen.pixel(end + 1, y) == colour && colour != textPixel(screen, end + 1, y))
                ++end;
            char line[48];
            std::snprintf(line, sizeof line, "%d %d-%d: %X\n", y, x, end, colour);
            out += line;
            x = end + 1;
        }
    }
}

void appendBigEndian(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void appendChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts after the length
    // just written.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const auto crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    appendBigEndian(png, static_cast<std::uint32_t>(crc));
}

} // namespace

std::string textRow(const Screen& screen, int row)
{
    std::string text;
    int end = textColumns;
    // A cell without text and a written space both count as blank; a row of nothing else gives an
    // empty string.
    while (end > 0 && (!screen.cell(row, end).hasText || screen.cell(row, end).character == ' '))
        --end;
    for (int column = 1; column <= end; ++column) {
        const Cell& cell = screen.cell(row, column);
        text += cell.hasText ? static_cast<char>(cell.character) : ' ';
    }
    return utf8Of(text);
}

std::string goldenText(const Screen& screen)
{
    std::string out;
    for (int row = 1; row <= textRows; ++row) {
        out += '|';
        for (int column = 1; column <= textColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            appendUtf8(out, cell.hasText ? unicodeOf(cell.character) : U' ');
        }
        out += "|\n";
    }
    for (int row = 1; row <= textRows; ++row) {
        out += '|';
        for (int column = 1; column <= textColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            // The colour indexes a string of 16 digits, so it must be 0 to 15.
            out += cell.hasText ? "0123456789ABCDEF"[cell.colour] : '.';
        }
        out += "|\n";
    }
    appendUnexplainedPixels(out, screen);
    return out;
}

bool writePng(const Screen& screen, const std::string& path)
{
    constexpr int width = screenWidth * 2;
    constexpr int height = 960;
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + width * 3));
    for (int y = 0; y < height; ++y) {
        // Multiplying before dividing keeps the fraction: with 200 screen rows, y = 4 still gives
        // row 0 and y = 5 gives row 1.
        const int sourceRow = y * screenHeight / height;
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x) {
            const Rgb rgb = defaultPalette[screen.pixel(x / 2, sourceRow) & 15];
            raw.insert(raw.end(), { rgb.red, rgb.green, rgb.blue });
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    // packedSize goes in as the room available and comes back as the bytes used, hence the resize
    // afterwards.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::vector<unsigned char> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<unsigned char> header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8-bit RGB
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

} // namespace testsupport
