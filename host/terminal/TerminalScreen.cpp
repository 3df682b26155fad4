/*
 * Reads the colours of a cell's pixels, picks one character and two colour numbers that look like
 * them, and turns the differences from what the terminal shows into escape sequences. frame fills
 * m_wanted for the whole screen; redraw and drawChangedCells compare it with m_shown and record
 * there what they write. The colours and underline last sent are remembered as well, so the
 * returned strings must reach the terminal complete and in order, or the records no longer match
 * it. setSize voids the record, and the next frame then starts from a cleared terminal.
 */
#include "host/terminal/TerminalScreen.h"

#include "console/Cp437.h"
#include "console/Font.h"
#include "console/Palette.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace host {

using namespace console;

namespace {

// A cell's colour numbers, by x and y from its top left.
class CellPixels {
public:
    std::uint8_t& operator()(int x, int y) { return m_colours[indexOf(x, y)]; }
    std::uint8_t operator()(int x, int y) const { return m_colours[indexOf(x, y)]; }
    const auto& colours() const { return m_colours; }

private:
    // Row by row, with no range check: callers keep x and y from 0 to cellSize - 1.
    static std::size_t indexOf(int x, int y) { return static_cast<std::size_t>(y * cellSize + x); }
    std::array<std::uint8_t, cellSize * cellSize> m_colours {};
};

// Counts one more at `index` of a histogram.
template <std::size_t size>
void countAt(std::array<int, size>& histogram, int index)
{
    ++histogram[static_cast<std::size_t>(index)];
}

CellPixels pixelsOf(const Screen& screen, int row, int column)
{
    // Rows and columns count from 1 but pixels from 0, hence the two subtractions: column 2 starts
    // at x = cellSize.
    CellPixels pixels {};
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x)
            pixels(x, y) = screen.pixel((column - 1) * cellSize + x, (row - 1) * cellSize + y);
    return pixels;
}

// The leftmost pixel of a glyph row is its highest bit, so x = 0 tests 0x80 and x = 7 tests 0x01.
bool glyphBit(std::uint8_t character, int x, int y) { return glyphRow(character, y) & (0x80 >> x); }

bool blankGlyph(std::uint8_t character)
{
    for (int y = 0; y < cellSize; ++y)
        if (glyphRow(character, y) != 0)
            return false;
    return true;
}

// The character's glyph in one colour on another, as written text and the line editor's
// cursor mark over a whole cell show it; nothing when the pixels are anything else.
std::optional<TerminalCell> twoColourRendition(std::uint8_t character, std::uint8_t colour, const CellPixels& pixels)
{
    // -1 means that no pixel of that kind has been met yet. The first one sets the colour and the
    // later ones must agree with it, so text in reversed colours is matched just as well as text
    // on black.
    int foreground = -1;
    int background = -1;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            int& expected = glyphBit(character, x, y) ? foreground : background;
            if (expected < 0)
                expected = pixels(x, y);
            else if (expected != pixels(x, y))
                return std::nullopt;
        }
    }
    // A blank glyph has no foreground pixel and takes the cell's own colour; a glyph that fills
    // the cell has no background pixel and takes 0.
    return TerminalCell {
        unicodeOf(character),
        static_cast<std::uint8_t>(foreground < 0 ? colour : foreground),
        static_cast<std::uint8_t>(background < 0 ? 0 : background),
        false,
    };
}

// The single colour of a block of pixels, or -1.
int uniformColour(const CellPixels& pixels, int left, int top, int width, int height)
{
    const int colour = pixels(left, top);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (pixels(x, y) != colour)
                return -1;
    return colour;
}

// Two blocks of one colour each: the half-block characters.
std::optional<TerminalCell> halfBlocks(const CellPixels& pixels)
{
    constexpr int half = cellSize / 2;
    // The caller has already dealt with a cell of one colour, so two halves that are each uniform
    // differ here. When the first half is 0, the character for the other half is chosen, which
    // keeps the background black: 0 above 4 gives the lower block in 4 on 0, while 2 above 4 gives
    // the upper block in 2 on 4.
    const int upper = uniformColour(pixels, 0, 0, cellSize, half);
    const int lower = uniformColour(pixels, 0, half, cellSize, half);
    if (upper >= 0 && lower >= 0)
        return upper == 0 ? TerminalCell { U'▄', static_cast<std::uint8_t>(lower), 0 }
                          : TerminalCell { U'▀', static_cast<std::uint8_t>(upper), static_cast<std::uint8_t>(lower) };
    const int left = uniformColour(pixels, 0, 0, half, cellSize);
    const int right = uniformColour(pixels, half, 0, half, cellSize);
    if (left >= 0 && right >= 0)
        return left == 0 ? TerminalCell { U'▐', static_cast<std::uint8_t>(right), 0 }
                         : TerminalCell { U'▌', static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right) };
    return std::nullopt;
}

// The line that most of the set pixels lie on, or a dot or shade when they lie on none.
char32_t shapeOf(const CellPixels& pixels)
{
    // Each set pixel is counted once in its row, its column and both of its diagonals; the largest
    // count in a histogram is the most pixels that share one line of that direction.
    std::array<int, cellSize> rows {};
    std::array<int, cellSize> columns {};
    std::array<int, 2 * cellSize> falling {}; // x − y constant: ╲
    std::array<int, 2 * cellSize> rising {};  // x + y constant: ╱
    int count = 0;
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            if (pixels(x, y) == 0)
                continue;
            ++count;
            countAt(rows, y);
            countAt(columns, x);
            // x - y can be negative, down to 1 - cellSize; adding cellSize keeps the index between
            // 1 and 2 * cellSize - 1.
            countAt(falling, x - y + cellSize);
            countAt(rising, x + y);
        }
    }
    if (count == 1)
        return U'·';
    const std::array<std::pair<int, char32_t>, 4> lines = { {
        { *std::max_element(rows.begin(), rows.end()), U'─' },
        { *std::max_element(columns.begin(), columns.end()), U'│' },
        { *std::max_element(falling.begin(), falling.end()), U'╲' },
        { *std::max_element(rising.begin(), rising.end()), U'╱' },
    } };
    // The first of equal counts wins, so on a tie the horizontal line goes before the vertical
    // one, and both before the diagonals.
    const auto best = std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A line needs at least half of the set pixels. Eight pixels along one falling diagonal count
    // 8 there and 1 in each row, so 8 * 2 >= 8 gives the diagonal; otherwise the number of pixels
    // picks the density of the shade.
    if (best->first * 2 >= count)
        return best->second;
    if (count < 22)
        return U'░';
    return count < 43 ? U'▒' : U'▓';
}

std::uint8_t mostFrequentColour(const CellPixels& pixels)
{
    // Colour 0 is left out because it is the background the shape is drawn on. On a tie the lowest
    // colour number wins.
    std::array<int, 256> counts {};
    for (std::uint8_t colour : pixels.colours())
        if (colour != 0)
            ++counts[colour];
    return static_cast<std::uint8_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Pixels that no text explains, shown as well as one character can.
TerminalCell approximationOf(const CellPixels& pixels)
{
    // The uniform case must come first: halfBlocks would take such a cell for two equal halves,
    // and shapeOf relies on at least one pixel not being 0.
    const int whole = uniformColour(pixels, 0, 0, cellSize, cellSize);
    if (whole >= 0)
        return { U' ', 7, static_cast<std::uint8_t>(whole) };
    if (const auto blocks = halfBlocks(pixels))
        return *blocks;
    return { shapeOf(pixels), mostFrequentColour(pixels), 0 };
}

// The nearest of xterm's colours 16–255: a 6 × 6 × 6 cube and a ramp of 24 greys.
constexpr int distance(const Rgb& a, int red, int green, int blue)
{
    return (a.red - red) * (a.red - red) + (a.green - green) * (a.green - green) + (a.blue - blue) * (a.blue - blue);
}

constexpr int xtermIndexOf(const Rgb& colour)
{
    constexpr int levels[6] = { 0, 95, 135, 175, 215, 255 };
    int best = 16;
    // Larger than any distance between two colours (3 * 255 * 255 = 195075), so the first cube
    // entry replaces it.
    int bestDistance = 1 << 30;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                if (const int d = distance(colour, levels[r], levels[g], levels[b]); d < bestDistance) {
                    bestDistance = d;
                    // Red weighs 36, green 6 and blue 1. For (170, 0, 0) the nearest red level is
                    // 175, r = 3, which gives 16 + 108 = 124.
                    best = 16 + 36 * r + 6 * g + b;
                }
    // A grey must be strictly nearer than the best cube colour. For (85, 85, 85) the cube's 95 is
    // at distance 300 and the ramp's 88 at 27, so index 232 + 8 = 240 wins.
    for (int grey = 0; grey < 24; ++grey)
        if (const int d = distance(colour, 8 + 10 * grey, 8 + 10 * grey, 8 + 10 * grey); d < bestDistance) {
            bestDistance = d;
            best = 232 + grey;
        }
    return best;
}

// Worked out at compile time, so that drawing a cell costs a lookup and not a search through 240
// colours.
constexpr std::array<int, 16> xtermIndices = [] {
    std::array<int, 16> indices {};
    for (std::size_t colour = 0; colour < indices.size(); ++colour)
        indices[colour] = xtermIndexOf(defaultPalette[colour]);
    return indices;
}();

// The PC colours in the order of the terminal's eight: black, red, green, yellow, blue,
// magenta, cyan, white; 8–15 are the bright forms.
constexpr std::array<int, 16> ansiColours = { 0, 4, 2, 6, 1, 5, 3, 7, 60, 64, 62, 66, 61, 65, 63, 67 };

void appendNumber(std::string& out, int number) { out += std::to_string(number); }

// Every character of a single-byte charset is one column wide; in UTF-8, the Latin-1 ones are.
bool narrowForSure(char32_t glyph, TerminalCharset charset) { return charset != TerminalCharset::Utf8 || glyph < 0x100; }

// The first `count` characters of UTF-8 text: a word cut at the terminal's edge, where the
// terminal, not wrapping, would write its rest over the last column.
std::string firstCharacters(const std::string& text, int count)
{
    // Only bytes that start a character are counted, and the cut falls before the start of the one
    // too many. Two characters of "a×b" end at byte 3, with both bytes of the × kept.
    std::size_t end = 0;
    for (int characters = 0; end < text.size(); ++end) {
        if ((text[end] & 0xC0) != 0x80 && characters++ == count)
            break;
    }
    return text.substr(0, end);
}

} // namespace

ColourDepth colourDepthOf(const char* colorTerm, const char* term)
{
    // A null name counts as an empty one. COLORTERM is asked first, so a terminal that announces
    // 24-bit colour there gets it whatever TERM says.
    const std::string_view colours = colorTerm ? colorTerm : "";
    if (colours == "truecolor" || colours == "24bit")
        return ColourDepth::TrueColour;
    const std::string_view name = term ? term : "";
    if (name.find("256") != std::string_view::npos)
        return ColourDepth::Palette256;
    constexpr std::string_view sixteenColours[] = { "linux", "vt100", "vt102", "vt220", "ansi", "cons25", "dumb" };
    if (std::find(std::begin(sixteenColours), std::end(sixteenColours), name) != std::end(sixteenColours))
        return ColourDepth::Palette16;
    // An unknown or absent name gets 256 colours; the depths of eight colours and of none are not
    // chosen here.
    return ColourDepth::Palette256;
}

TerminalCell terminalCellOf(const Screen& screen, int row, int column)
{
    const Cell& cell = screen.cell(row, column);
    const CellPixels pixels = pixelsOf(screen, row, column);
    // The text is tried first because pixels alone cannot tell which character was written. A
    // blank glyph that does not match has nothing to show of its own, so the pixels over it are
    // approximated instead.
    if (cell.hasText) {
        if (const auto rendition = twoColourRendition(cell.character, cell.colour, pixels))
            return *rendition;
        // Text with something over part of it, such as the cursor mark of insert mode.
        if (!blankGlyph(cell.character))
            return { unicodeOf(cell.character), cell.colour, 0, true };
    }
    return approximationOf(pixels);
}

void TerminalScreen::setSize(int columns, int rows)
{
    m_columns = columns;
    m_rows = rows;
    // A new size moves the picture's place in the terminal and may change whether it fits, so what
    // was shown there no longer counts.
    m_shownValid = false;
}

std::string TerminalScreen::frame(const Screen& screen)
{
    // The cells are worked out even for a terminal that is too small, so that redraw has the
    // current picture once there is room.
    for (int row = 1; row <= textRows; ++row)
        for (int column = 1; column <= textColumns; ++column)
            m_wanted[static_cast<std::size_t>((row - 1) * textColumns + (column - 1))] = terminalCellOf(screen, row, column);
    if (!m_shownValid)
        return redraw();
    // A terminal that is too small already shows its message from redraw, and it gets nothing more
    // until setSize is called again.
    return fits() ? drawChangedCells() : std::string();
}

std::string TerminalScreen::redraw()
{
    std::string out = "\x1b[0m\x1b[2J";
    // With -1 the next cell differs in all three attributes and sends them explicitly, whatever
    // was sent before the reset.
    m_foreground = m_background = m_underline = -1;
    // Set even when only the message is shown, so that the following frames do not send it again.
    m_shownValid = true;
    if (!fits())
        return out + tooSmallMessage();
    // Every cell differs from a cleared terminal's; a blank one too, for its black background.
    m_shown.fill(TerminalCell { U'\0', 0xFF, 0xFF, false });
    return out + drawChangedCells();
}

std::string TerminalScreen::drawChangedCells()
{
    std::string out;
    // No cell is at -1, so the first changed cell gets a move. After that a move is sent only
    // where the run of changed cells breaks.
    int nextRow = -1;
    int nextColumn = -1;
    // In a terminal of 24 rows the last row of the screen is left out, and its cells stay
    // unrecorded in m_shown.
    const int shownRows = std::min(textRows, m_rows);
    for (int row = 1; row <= shownRows; ++row) {
        for (int column = 1; column <= textColumns; ++column) {
            const auto index = static_cast<std::size_t>((row - 1) * textColumns + (column - 1));
            const TerminalCell& cell = m_wanted[index];
            if (m_shown[index] == cell)
                continue;
            if (row != nextRow || column != nextColumn)
                appendMove(out, row, column);
            appendAttributes(out, cell);
            appendInCharset(out, cell.glyph, m_charset);
            m_shown[index] = cell;
            nextRow = row;
            // Terminals may draw some characters outside Latin-1 two columns wide, so after one of
            // them the cursor's place is not relied on: -1 makes the next changed cell send a
            // move.
            nextColumn = narrowForSure(cell.glyph, m_charset) ? column + 1 : -1;
        }
    }
    return out;
}

std::string TerminalScreen::tooSmallMessage()
{
    const std::string size = std::to_string(m_columns) + " \xc3\x97 " + std::to_string(m_rows);
    const std::string words = "Molventarik needs a terminal of at least 80 \xc3\x97 24 characters; this one is " + size
        + ". Please make it larger: the game goes on meanwhile.";
    std::string out = "\x1b[H";
    // Broken at blanks to the terminal's width, so that nothing wraps or scrolls.
    std::string line;
    int lineWidth = 0;
    int row = 1;
    std::size_t start = 0;
    while (start < words.size() && row <= m_rows) {
        std::size_t end = words.find(' ', start);
        if (end == std::string::npos)
            end = words.size();
        std::string word = words.substr(start, end - start);
        // Width is counted in characters by skipping UTF-8 continuation bytes: the × has two bytes
        // and counts as one.
        int wordWidth = static_cast<int>(std::count_if(word.begin(), word.end(), [](char byte) { return (byte & 0xC0) != 0x80; }));
        if (wordWidth > m_columns) {
            word = firstCharacters(word, m_columns);
            wordWidth = m_columns;
        }
        // The 1 is the blank between the words. With 12 columns, "needs a" and "terminal" would
        // take 7 + 1 + 8 = 16, so the word starts a new line.
        if (lineWidth > 0 && lineWidth + 1 + wordWidth > m_columns) {
            // An end of line on the last row would scroll the message's start away.
            if (row == m_rows)
                break;
            // The carriage return is needed because raw mode may have switched off output
            // processing, and a line feed alone would then keep the column.
            out += line + "\r\n";
            line.clear();
            lineWidth = 0;
            ++row;
        }
        if (lineWidth > 0) {
            line += ' ';
            ++lineWidth;
        }
        line += word;
        lineWidth += wordWidth;
        start = end + 1;
    }
    // The line still being built is added here, also after the break on the last row; only a
    // terminal without rows gets none.
    if (row <= m_rows)
        out += line;
    // The conversion comes last because the widths above are counted on UTF-8 bytes.
    return inCharset(out, m_charset);
}

void TerminalScreen::appendMove(std::string& out, int row, int column) const
{
    // Centres the picture: 100 × 30 gives top 2 and left 10, so cell (1, 1) goes to row 3, column
    // 11. A terminal with fewer rows than the screen starts at its first row.
    const int top = std::max(0, (m_rows - textRows) / 2);
    const int left = std::max(0, (m_columns - textColumns) / 2);
    out += "\x1b[";
    appendNumber(out, top + row);
    out += ';';
    appendNumber(out, left + column);
    out += 'H';
}

void TerminalScreen::appendAttributes(std::string& out, const TerminalCell& cell)
{
    std::string parameters;
    auto separate = [&] {
        if (!parameters.empty())
            parameters += ';';
    };
    if (m_underline != cell.underline) {
        separate();
        parameters += cell.underline ? "4" : "24";
        m_underline = cell.underline;
    }
    if (m_foreground != cell.foreground) {
        // Without colours the foreground sends nothing, but it is still remembered.
        if (m_depth != ColourDepth::Monochrome) {
            separate();
            appendColour(parameters, cell.foreground, false);
        }
        m_foreground = cell.foreground;
    }
    if (m_background != cell.background) {
        separate();
        appendColour(parameters, cell.background, true);
        m_background = cell.background;
    }
    // Nothing is sent when nothing changed: the sequence without parameters would reset all
    // attributes.
    if (!parameters.empty())
        out += "\x1b[" + parameters + "m";
}

void TerminalScreen::appendColour(std::string& out, std::uint8_t colour, bool background) const
{
    switch (m_depth) {
    case ColourDepth::TrueColour: {
        // The mask keeps the index within the 16 colours.
        const Rgb& rgb = defaultPalette[colour & 15];
        out += background ? "48;2;" : "38;2;";
        appendNumber(out, rgb.red);
        out += ';';
        appendNumber(out, rgb.green);
        out += ';';
        appendNumber(out, rgb.blue);
        return;
    }
    case ColourDepth::Palette256:
        out += background ? "48;5;" : "38;5;";
        appendNumber(out, xtermIndices[colour & 15]);
        return;
    case ColourDepth::Palette16:
        // Colour 12 gives 61, so 91 as text and 101 as background.
        appendNumber(out, (background ? 40 : 30) + ansiColours[colour & 15]);
        return;
    case ColourDepth::Palette8:
        // Brightness is sent with each text colour, since bold stays on until 22 ends it: 12 gives
        // "1;31" and 4 gives "22;31". A background loses its brightness.
        if (!background)
            out += (colour & 8) ? "1;" : "22;";
        appendNumber(out, (background ? 40 : 30) + ansiColours[colour & 7]);
        return;
    case ColourDepth::Monochrome:
        // Reached for backgrounds only, as appendAttributes skips the foreground at this depth;
        // any background but black turns reverse video on.
        out += (colour & 15) != 0 ? "7" : "27";
        return;
    }
}

} // namespace host
