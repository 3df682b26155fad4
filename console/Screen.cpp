/*
 * Keeps the picture as one colour byte per pixel and, beside it, a grid of cells recording the
 * text. Printing runs from whole items through single characters to the end of a line, which
 * scrolls when the text window is full. Pixel drawing and cell inversion change the picture and
 * leave the cells alone. Each change to the picture raises the version.
 */
#include "console/Screen.h"

#include "console/Font.h"
#include "console/NumberFormat.h"

#include <algorithm>
#include <cstring>

namespace console {

// Mode 8 is the only one there is.
void Screen::setScreenMode(std::int16_t)
{
    // A repeated call keeps picture, cursor and colour.
    if (m_mode == ScreenMode::Graphics)
        return;
    m_mode = ScreenMode::Graphics;
    m_foreground = 15;
    clearAll();
}

void Screen::clearScreen()
{
    clearAll();
}

// Mode and foreground survive. The listener is called last, so it finds the screen already empty.
void Screen::clearAll()
{
    m_pixels.fill(0);
    m_cells.fill(Cell {});
    m_cursor = {};
    m_pen = {};
    ++m_version;
    if (m_listener)
        m_listener->screenCleared(*this);
}

void Screen::setColor(std::int16_t colour)
{
    // Affects later characters, nothing already shown, hence no new version.
    m_foreground = static_cast<std::uint8_t>(colour);
}

void Screen::locate(std::int16_t row, std::int16_t column)
{
    m_cursor = { row, column };
    if (m_listener)
        m_listener->cursorLocated(*this);
}

void Screen::printText(std::string_view text)
{
    printItem(text);
}

void Screen::printLine(std::string_view text)
{
    printItem(text);
    endLine();
}

void Screen::printNumberLine(float value)
{
    printItem(formatNumber(value));
    endLine();
}

// An item that does not fit into the rest of the row starts on the next one, unless it starts
// in column 1 already; then its bytes run on, wrapping after column 80.
void Screen::printItem(std::string_view item)
{
    const auto length = static_cast<long>(item.size());
    // Column 75 leaves 81 - 75 = 6 places: six bytes stay on the row, seven start the next.
    if (length > textColumns + 1 - m_cursor.column && m_cursor.column > 1)
        endLine();
    for (char byte : item)
        writeCharacter(static_cast<std::uint8_t>(byte));
}

void Screen::writeCharacter(std::uint8_t character)
{
    // The wrap waits for the next character: after column 80 the cursor rests at 81, so ending a
    // full line moves down one row, not two.
    if (m_cursor.column > textColumns)
        endLine();
    const int left = (m_cursor.column - 1) * cellSize;
    const int top = (m_cursor.row - 1) * cellSize;
    for (int row = 0; row < cellSize; ++row) {
        const std::uint8_t bits = glyphRow(character, row);
        std::uint8_t* line = &m_pixels[pixelIndex(left, top + row)];
        // Bit 7 is the leftmost pixel. Unlit pixels are written as 0, so a new character fully
        // replaces the old one.
        for (int column = 0; column < cellSize; ++column)
            line[column] = (bits & (0x80 >> column)) ? m_foreground : 0;
    }
    cellAt(m_cursor) = { character, m_foreground, true };
    ++m_cursor.column;
    ++m_version;
}

void Screen::endLine()
{
    // Told before the cursor moves or the row scrolls, while its text is still in place.
    if (m_listener)
        m_listener->lineEnding(*this, m_cursor.row);
    m_cursor.column = 1;
    // Row 25 counts as well: ending a line there scrolls rows 1–24 and leaves the cursor on row
    // 24.
    if (m_cursor.row >= textWindowRows) {
        scrollTextWindow();
        m_cursor.row = textWindowRows;
    } else {
        ++m_cursor.row;
    }
}

// Pixel rows 8–191 move up by one text row, row 24 is cleared, row 25 stays.
void Screen::scrollTextWindow()
{
    constexpr int rowBytes = screenWidth * cellSize;
    // Source and target overlap, hence memmove. A text row is 640 × 8 = 5120 bytes, and 23 of them
    // move.
    std::memmove(&m_pixels[0], &m_pixels[rowBytes], rowBytes * (textWindowRows - 1));
    std::fill_n(&m_pixels[rowBytes * (textWindowRows - 1)], rowBytes, 0);
    std::copy(m_cells.begin() + textColumns, m_cells.begin() + textColumns * textWindowRows, m_cells.begin());
    std::fill_n(m_cells.begin() + textColumns * (textWindowRows - 1), textColumns, Cell {});
    ++m_version;
}

void Screen::setPixel(int x, int y, std::uint8_t colour)
{
    // Without the check on x, 640 would land on the first pixel of the next line.
    if (x < 0 || x >= screenWidth || y < 0 || y >= screenHeight)
        return;
    m_pixels[pixelIndex(x, y)] = colour;
    ++m_version;
}

// A second call with the same arguments restores the pixels: 15 with colour 7 becomes 8, then 15
// again. The caller must give a position on the screen.
void Screen::invertCell(TextPosition position, std::uint8_t colour, int firstRow)
{
    const int left = (position.column - 1) * cellSize;
    const int top = (position.row - 1) * cellSize;
    for (int row = firstRow; row < cellSize; ++row) {
        std::uint8_t* line = &m_pixels[pixelIndex(left, top + row)];
        for (int column = 0; column < cellSize; ++column)
            line[column] ^= colour;
    }
    ++m_version;
}

} // namespace console
