#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr int screenWidth = 640;
inline constexpr int screenHeight = 200;
inline constexpr int textColumns = 80;
inline constexpr int textRows = 25;
inline constexpr int textWindowRows = 24; // rows 1–24 scroll; row 25 never does
inline constexpr int cellSize = 8;

enum class ScreenMode {
    Text,     // whatever text display the program was started from
    Graphics, // mode 8: 640 × 200 pixels in 16 colours, 80 × 25 cells of 8 × 8
};

// 1-based text position; column 81 is one past the right edge.
struct TextPosition {
    int row = 1;
    int column = 1;
    friend constexpr bool operator==(const TextPosition&, const TextPosition&) = default;
};

struct PenPosition {
    std::int16_t x = 320;
    std::int16_t y = 100;
    friend constexpr bool operator==(const PenPosition&, const PenPosition&) = default;
};

// What was last written into a cell. The pixels are what is shown; the cells let a terminal or
// a test read the screen as text. A cell that was cleared or scrolled in holds no text.
struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t colour = 0;
    bool hasText = false;
    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

class Screen;

// Told about lines as they are ended, for hosts that show the screen as a stream of text.
class ScreenListener {
public:
    virtual ~ScreenListener() = default;
    // The cursor's row is about to be ended (before any scroll).
    virtual void lineEnding(const Screen& screen, int row) = 0;
    // Every cell and pixel was cleared.
    virtual void screenCleared(const Screen& screen) = 0;
    // The cursor was placed with locate: the page is laid out by position, not line by line.
    virtual void cursorLocated(const Screen&) { }
    // A line typed, on the keyboard or from redirected input, begins at the cursor, after its
    // prompt; it is complete (by Enter, Ctrl+C or the end of the input) before the end of line
    // that follows it.
    virtual void typedLineBegins(const Screen&) { }
    virtual void typedLineEnds(const Screen&) { }
};

// The display: its mode, the 640 × 200 colour numbers, the text grid, the cursor, the
// foreground colour and the drawing pen. Arguments are checked by the operations that the game
// calls; the building blocks below them trust their callers.
class Screen {
public:
    using Pixels = std::array<std::uint8_t, screenWidth * screenHeight>;

    // The arguments that the operations of the text screen accept; the console checks them
    // before it calls them.
    static constexpr bool acceptsMode(std::int16_t mode) { return mode == 8; }
    static constexpr bool acceptsColour(std::int16_t colour) { return colour >= 0 && colour <= 15; }
    static constexpr bool acceptsPosition(std::int16_t row, std::int16_t column)
    {
        return row >= 1 && row <= textRows && column >= 1 && column <= textColumns;
    }

    // The operations of the text screen.
    void setScreenMode(std::int16_t mode);
    void clearScreen();
    void setColor(std::int16_t colour);
    void locate(std::int16_t row, std::int16_t column);
    void printText(std::string_view text);
    void printLine(std::string_view text);
    void printNumberLine(float value);

    // Building blocks for the other console services.
    void writeCharacter(std::uint8_t character);
    void endLine();
    void moveCursor(TextPosition position) { m_cursor = position; }
    void setPixel(int x, int y, std::uint8_t colour);
    void setPen(PenPosition pen) { m_pen = pen; }
    // Exclusive-or of a cell's pixels from `firstRow` (0–7) down with a colour: the line
    // editor's cursor mark.
    void invertCell(TextPosition position, std::uint8_t colour, int firstRow);
    void setListener(ScreenListener* listener) { m_listener = listener; }
    // The line editor's word on a typed line, for the listener.
    void typedLineBegins() const
    {
        if (m_listener)
            m_listener->typedLineBegins(*this);
    }
    void typedLineEnds() const
    {
        if (m_listener)
            m_listener->typedLineEnds(*this);
    }

    // What is shown.
    ScreenMode mode() const { return m_mode; }
    const Pixels& pixels() const { return m_pixels; }
    std::uint8_t pixel(int x, int y) const { return m_pixels[pixelIndex(x, y)]; }
    const Cell& cell(int row, int column) const { return m_cells[cellIndex(row, column)]; }
    TextPosition cursor() const { return m_cursor; }
    std::uint8_t foreground() const { return m_foreground; }
    PenPosition pen() const { return m_pen; }
    // Changes whenever anything shown changes, so that a host presents only new frames.
    std::uint64_t version() const { return m_version; }

private:
    void printItem(std::string_view item);
    void scrollTextWindow();
    void clearAll();
    Cell& cellAt(TextPosition position) { return m_cells[cellIndex(position.row, position.column)]; }
    static std::size_t pixelIndex(int x, int y) { return static_cast<std::size_t>(y * screenWidth + x); }
    static std::size_t cellIndex(int row, int column)
    {
        return static_cast<std::size_t>((row - 1) * textColumns + (column - 1));
    }

    ScreenMode m_mode = ScreenMode::Text;
    Pixels m_pixels {};
    std::array<Cell, textColumns * textRows> m_cells {};
    TextPosition m_cursor;
    std::uint8_t m_foreground = 15;
    PenPosition m_pen;
    std::uint64_t m_version = 0;
    ScreenListener* m_listener = nullptr;
};

} // namespace console
