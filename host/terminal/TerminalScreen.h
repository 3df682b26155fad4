#pragma once

// The 80 × 25 cells of the screen drawn into a terminal (of 80 × 24 at least, without row 25) with colour escape sequences. Each frame
// writes only the cells whose look changed since the last one. A cell shows its text in the
// cell's colour; a cell that holds no text but has pixels drawn in it (the title's triangle)
// shows a character shaped like those pixels: a diagonal, a line, a dot, a block.

#include "console/Screen.h"
#include "host/terminal/TerminalCharset.h"

#include <array>
#include <cstdint>
#include <string>

namespace host {

enum class ColourDepth {
    TrueColour, // 24-bit colour
    Palette256, // xterm's 256 colours
    Palette16,  // the eight colours and their bright forms
    Palette8,   // the eight colours, bold for the bright forms of the text's
    Monochrome, // none: a coloured background shows as reverse video
};

// From the names the terminal goes by (COLORTERM and TERM; either may be null), for a terminal
// that terminfo does not describe.
ColourDepth colourDepthOf(const char* colorTerm, const char* term);

// What one terminal cell shows: a character, colour numbers of the 16-colour palette.
struct TerminalCell {
    char32_t glyph = U' ';
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;
    bool underline = false;
    friend constexpr bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The look of the screen's cell at a 1-based row and column.
TerminalCell terminalCellOf(const console::Screen& screen, int row, int column);

class TerminalScreen {
public:
    explicit TerminalScreen(ColourDepth depth, TerminalCharset charset = TerminalCharset::Utf8)
        : m_depth(depth)
        , m_charset(charset)
    {
    }

    // The terminal's size in characters. The next bytes draw everything anew.
    void setSize(int columns, int rows);
    // The game never writes the bottom row (a function-key row it does not use), so the common
    // 80 × 24 terminal shows all of it but that row.
    bool fits() const { return m_columns >= console::textColumns && m_rows >= minimumRows; }

    // The bytes that bring the terminal to the screen's picture.
    std::string frame(const console::Screen& screen);
    // The bytes that show the last picture again from an empty terminal, or, in a terminal
    // too small for it, the message that says so.
    std::string redraw();

private:
    static constexpr int cellCount = console::textColumns * console::textRows;
    static constexpr int minimumRows = console::textRows - 1;

    std::string drawChangedCells();
    std::string tooSmallMessage();
    void appendMove(std::string& out, int row, int column) const;
    void appendAttributes(std::string& out, const TerminalCell& cell);
    void appendColour(std::string& out, std::uint8_t colour, bool background) const;

    ColourDepth m_depth;
    TerminalCharset m_charset;
    int m_columns = console::textColumns;
    int m_rows = console::textRows;
    std::array<TerminalCell, cellCount> m_wanted {};
    std::array<TerminalCell, cellCount> m_shown {};
    bool m_shownValid = false;
    // The attributes the terminal writes with now; -1 when not known.
    int m_foreground = -1;
    int m_background = -1;
    int m_underline = -1;
};

} // namespace host
