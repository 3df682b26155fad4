#include "host/shared/Transcript.h"

#include "console/Cp437.h"
#include "host/shared/WriteAll.h"

#include <algorithm>
#include <cerrno>

namespace host {

using console::Screen;
using console::textColumns;
using console::textRows;
using console::textWindowRows;

namespace {

constexpr std::size_t flushThreshold = 4096;

bool blankCell(const console::Cell& cell) { return !cell.hasText || console::unicodeOf(cell.character) == U' '; }

// The last column of a row that shows something, 0 for an empty row.
int lastShownColumn(const Screen& screen, int row)
{
    int column = textColumns;
    while (column > 0 && blankCell(screen.cell(row, column)))
        --column;
    return column;
}

// The cells as UTF-8, every byte as its glyph, so that no control byte reaches the output.
std::string textOf(const Screen& screen, int row, int firstColumn, int lastColumn)
{
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const console::Cell& cell = screen.cell(row, column);
        console::appendUtf8(text, cell.hasText ? console::unicodeOf(cell.character) : U' ');
    }
    return text;
}

} // namespace

Transcript::Transcript(int output)
    : m_output(output)
{
}

Transcript::~Transcript()
{
    flush();
}

void Transcript::keyWait()
{
    if (m_screen && m_laidOut) {
        writeRows(*m_screen, 1, textRows);
        m_laidOut = false;
    }
    flush();
}

void Transcript::finish()
{
    if (m_screen)
        writePendingOutput(*m_screen);
    flush();
}

void Transcript::typedLineBegins(const Screen& screen)
{
    m_screen = &screen;
    writePrompt(screen);
    m_typing = true;
    m_lineDone = false;
    m_heldRows.clear();
}

void Transcript::typedLineEnds(const Screen&)
{
    m_lineDone = true;
}

void Transcript::lineEnding(const Screen& screen, int row)
{
    m_screen = &screen;
    if (m_laidOut)
        return;
    if (!m_typing)
        writeRow(screen, row);
    else if (m_lineDone)
        finishTypedLine(screen, row);
    else
        m_heldRows.push_back(row);
    followScroll(screen, row);
}

void Transcript::screenCleared(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = false;
    m_typing = false;
    m_heldRows.clear();
    m_partialRow = 0;
    if (m_pageWritten)
        m_separatorDue = true;
    m_pageWritten = false;
}

void Transcript::cursorLocated(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = true;
}

// The prompt: the cursor's row up to the cursor, blanks included, and no end of line yet. A
// laid-out page above it comes first.
void Transcript::writePrompt(const Screen& screen)
{
    const console::TextPosition cursor = screen.cursor();
    if (m_laidOut) {
        writeRows(screen, 1, cursor.row - 1);
        m_laidOut = false;
    }
    const int length = std::min(cursor.column, textColumns + 1) - 1;
    append(textOf(screen, cursor.row, 1, length));
    m_partialRow = cursor.row;
    m_partialLength = length;
}

// The rows of the typed line down to the row that Enter ended. Rows below it that the line
// once filled are no longer part of it: the output that follows writes over them.
void Transcript::finishTypedLine(const Screen& screen, int endingRow)
{
    std::erase_if(m_heldRows, [endingRow](int row) { return row >= endingRow; });
    m_heldRows.push_back(endingRow);
    std::sort(m_heldRows.begin(), m_heldRows.end());
    for (int row : m_heldRows)
        writeRow(screen, row);
    m_heldRows.clear();
    m_typing = false;
}

void Transcript::writeRow(const Screen& screen, int row)
{
    const int first = row == m_partialRow ? m_partialLength + 1 : 1;
    if (row == m_partialRow)
        m_partialRow = 0;
    append(textOf(screen, row, first, lastShownColumn(screen, row)) + "\n");
}

// Rows top to bottom, down to the last one that shows anything.
void Transcript::writeRows(const Screen& screen, int firstRow, int lastRow)
{
    while (lastRow >= firstRow && lastShownColumn(screen, lastRow) == 0)
        --lastRow;
    for (int row = firstRow; row <= lastRow; ++row)
        writeRow(screen, row);
}

// Whatever is on the screen and not out yet, when the program ends.
void Transcript::writePendingOutput(const Screen& screen)
{
    if (m_laidOut) {
        writeRows(screen, 1, textRows);
        m_laidOut = false;
        return;
    }
    const int cursorRow = screen.cursor().row;
    if (m_typing) {
        finishTypedLine(screen, cursorRow);
        return;
    }
    if (cursorRow == m_partialRow || lastShownColumn(screen, cursorRow) > 0)
        writeRow(screen, cursorRow);
}

// An end of line on row 24 or 25 scrolls the text window: the rows that are held move up with
// it, and the top row, about to leave the screen, is written now.
void Transcript::followScroll(const Screen& screen, int endingRow)
{
    if (endingRow < textWindowRows)
        return;
    std::vector<int> moved;
    for (int row : m_heldRows) {
        if (row == 1)
            writeRow(screen, row);
        else
            moved.push_back(row > textWindowRows ? row : row - 1);
    }
    m_heldRows = std::move(moved);
    if (m_partialRow >= 1 && m_partialRow <= textWindowRows)
        --m_partialRow;
}

void Transcript::append(const std::string& text)
{
    if (text.empty())
        return;
    if (m_separatorDue) {
        m_buffer += '\n';
        m_separatorDue = false;
    }
    m_buffer += text;
    m_pageWritten = true;
    if (m_buffer.size() >= flushThreshold)
        flush();
}

// After a failed write nothing more is written: the host ends the game at its next wait.
void Transcript::flush()
{
    if (!m_outputFailed && !writeAll(m_output, m_buffer)) {
        m_outputFailed = true;
        reportFailedOutput(errno);
    }
    m_buffer.clear();
}

} // namespace host
