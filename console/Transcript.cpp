#include "console/Transcript.h"

#include "console/Cp437.h"
#include "console/Utf8.h"

#include <algorithm>

namespace console {

namespace {

bool blankCell(const Cell& cell) { return !cell.hasText || unicodeOf(cell.character) == U' '; }

// The last column of a row that shows something, 0 for an empty row.
int lastShownColumn(const Screen& screen, int row)
{
    int column = textColumns;
    while (column > 0 && blankCell(screen.cell(row, column)))
        --column;
    return column;
}

// The cells from `firstColumn` to `lastColumn` as UTF-8, every byte as its glyph.
std::string textOf(const Screen& screen, int row, int firstColumn, int lastColumn)
{
    std::string text;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const Cell& cell = screen.cell(row, column);
        appendUtf8(text, cell.hasText ? unicodeOf(cell.character) : U' ');
    }
    return text;
}

// From `firstColumn` to the last cell that shows something.
std::string shownTextOf(const Screen& screen, int row, int firstColumn)
{
    return textOf(screen, row, firstColumn, lastShownColumn(screen, row));
}

} // namespace

Transcript::Transcript(TranscriptSink& sink)
    : m_sink(sink)
{
}

void Transcript::keyWait()
{
    if (m_screen && (!m_typing || m_breaking))
        sayShown(*m_screen);
    if (m_screen && m_laidOut) {
        sayRows(*m_screen, 1, textRows);
        m_laidOut = false;
    }
    m_sink.flush();
}

void Transcript::finish()
{
    if (m_screen)
        sayPendingOutput(*m_screen);
    m_sink.flush();
}

// The typed line from where it began to the cursor's row, each row without its trailing blanks.
void Transcript::presenting(const Screen& screen)
{
    if (!m_typing || m_lineDone)
        return;
    std::string typed = shownTextOf(screen, m_typedStart.row, m_typedStart.column);
    for (int row = m_typedStart.row + 1; row <= std::max(screen.cursor().row, m_typedStart.row); ++row)
        typed += shownTextOf(screen, row, 1);
    if (typed != m_typed)
        sayTyping(typed);
}

void Transcript::typedLineBegins(const Screen& screen)
{
    m_screen = &screen;
    sayPrompt(screen);
    m_typing = true;
    m_lineDone = false;
    m_heldRows.clear();
    m_typedStart = screen.cursor();
    m_typed.clear();
}

void Transcript::typedLineEnds(const Screen&)
{
    m_lineDone = true;
    sayTyping("");
}

void Transcript::lineEnding(const Screen& screen, int row)
{
    m_screen = &screen;
    if (m_laidOut) {
        sayWritten(screen, row);
        return;
    }
    if (!m_typing)
        sayRow(screen, row);
    else if (m_lineDone)
        finishTypedLine(screen, row);
    else
        holdRow(screen, row);
    followScroll(screen, row);
}

void Transcript::screenCleared(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = false;
    m_writtenFrom = 1;
    m_typing = false;
    m_heldRows.clear();
    m_partialRow = 0;
    if (m_pageSaid)
        m_sink.pageBreak();
    m_pageSaid = false;
}

void Transcript::cursorLocated(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = true;
    m_writtenFrom = screen.cursor().column;
}

// What the line just ended holds from where it was begun, blanks and all.
void Transcript::sayWritten(const Screen& screen, int row)
{
    const int last = std::min(screen.cursor().column - 1, textColumns);
    if (last >= m_writtenFrom)
        m_sink.written(textOf(screen, row, m_writtenFrom, last));
    m_writtenFrom = 1;
}

// The cursor's row before the cursor, after what was said of it already.
void Transcript::sayShown(const Screen& screen)
{
    const TextPosition cursor = screen.cursor();
    const int first = cursor.row == m_partialRow ? m_partialLength + 1 : 1;
    const int last = std::min(cursor.column - 1, lastShownColumn(screen, cursor.row));
    if (last >= first)
        m_sink.shown(textOf(screen, cursor.row, first, last));
}

// The prompt: the cursor's row up to the cursor, blanks included. A laid-out page above it
// comes first.
void Transcript::sayPrompt(const Screen& screen)
{
    const TextPosition cursor = screen.cursor();
    if (m_laidOut) {
        sayRows(screen, 1, cursor.row - 1);
        m_laidOut = false;
    }
    const int length = std::min(cursor.column, textColumns + 1) - 1;
    m_sink.prompt(textOf(screen, cursor.row, 1, length));
    if (length > 0)
        said();
    m_partialRow = cursor.row;
    m_partialLength = length;
}

// A row of the typed line, said with the line once it is taken; after a break, which takes it
// never, it is shown now.
void Transcript::holdRow(const Screen& screen, int row)
{
    m_heldRows.push_back(row);
    if (m_breaking)
        m_sink.shown(shownTextOf(screen, row, row == m_partialRow ? m_partialLength + 1 : 1));
}

void Transcript::sayTyping(const std::string& text)
{
    m_typed = text;
    m_sink.typing(text);
}

// The rows of the typed line down to the row that Enter ended. Rows below it that the line
// once filled are no longer part of it: the output that follows writes over them.
void Transcript::finishTypedLine(const Screen& screen, int endingRow)
{
    std::erase_if(m_heldRows, [endingRow](int row) { return row >= endingRow; });
    m_heldRows.push_back(endingRow);
    std::sort(m_heldRows.begin(), m_heldRows.end());
    for (int row : m_heldRows)
        sayRow(screen, row);
    m_heldRows.clear();
    m_typing = false;
}

void Transcript::sayRow(const Screen& screen, int row)
{
    const int first = row == m_partialRow ? m_partialLength + 1 : 1;
    if (row == m_partialRow)
        m_partialRow = 0;
    if (m_sayingLaidOut)
        m_sink.laidOutRow(shownTextOf(screen, row, first));
    else
        m_sink.line(shownTextOf(screen, row, first));
    said();
}

// Rows top to bottom, down to the last one that shows anything.
void Transcript::sayRows(const Screen& screen, int firstRow, int lastRow)
{
    while (lastRow >= firstRow && lastShownColumn(screen, lastRow) == 0)
        --lastRow;
    m_sayingLaidOut = true;
    for (int row = firstRow; row <= lastRow; ++row)
        sayRow(screen, row);
    m_sayingLaidOut = false;
}

// Whatever is on the screen and not said yet, when the program ends.
void Transcript::sayPendingOutput(const Screen& screen)
{
    if (m_laidOut) {
        sayRows(screen, 1, textRows);
        m_laidOut = false;
        return;
    }
    const int cursorRow = screen.cursor().row;
    if (m_typing) {
        finishTypedLine(screen, cursorRow);
        return;
    }
    if (cursorRow == m_partialRow || lastShownColumn(screen, cursorRow) > 0)
        sayRow(screen, cursorRow);
}

// An end of line on row 24 or 25 scrolls the text window: the rows that are held move up with
// it, and the top row, about to leave the screen, is said now.
void Transcript::followScroll(const Screen& screen, int endingRow)
{
    if (endingRow < textWindowRows)
        return;
    std::vector<int> moved;
    for (int row : m_heldRows) {
        if (row == 1)
            sayRow(screen, row);
        else
            moved.push_back(row > textWindowRows ? row : row - 1);
    }
    m_heldRows = std::move(moved);
    if (m_partialRow >= 1 && m_partialRow <= textWindowRows)
        --m_partialRow;
    m_typedStart.row = std::max(1, m_typedStart.row - 1);
}

void Transcript::said() { m_pageSaid = true; }

} // namespace console
