#include "host/web/PageTranscript.h"

#include "console/Cp437.h"
#include "host/web/WebImports.h"

#include <algorithm>

namespace host {

namespace {

using console::Screen;

// The cells of a row from `firstColumn` on, as the screen shows them, without the blanks at the
// end.
std::string textOf(const Screen& screen, int row, int firstColumn, int lastColumn = console::textColumns)
{
    std::string cp437;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const console::Cell& cell = screen.cell(row, column);
        cp437 += cell.hasText ? static_cast<char>(cell.character) : ' ';
    }
    cp437.erase(cp437.find_last_not_of(' ') + 1);
    return console::utf8Of(cp437);
}

void give(page::TranscriptKind kind, const std::string& text)
{
    page::transcript(kind, text.data(), static_cast<std::int32_t>(text.size()));
}

} // namespace

void PageTranscript::waiting()
{
    if (m_screen && m_laidOut)
        giveRows(*m_screen, 1, console::textRows);
}

void PageTranscript::presenting(const Screen& screen)
{
    if (!m_typing)
        return;
    std::string typed = textOf(screen, m_typedStart.row, m_typedStart.column);
    for (int row = m_typedStart.row + 1; row <= std::max(screen.cursor().row, m_typedStart.row); ++row)
        typed += textOf(screen, row, 1);
    if (typed != m_typed)
        giveTypedLine(typed);
}

void PageTranscript::lineEnding(const Screen& screen, int row)
{
    m_screen = &screen;
    if (!m_laidOut)
        giveRow(screen, row);
    // The text window scrolls: what was given moves up with it.
    if (row >= console::textWindowRows) {
        std::move(m_given.begin() + 1, m_given.begin() + console::textWindowRows, m_given.begin());
        given(console::textWindowRows).clear();
        m_typedStart.row = std::max(1, m_typedStart.row - 1);
    }
}

void PageTranscript::screenCleared(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = false;
    for (std::string& row : m_given)
        row.clear();
}

void PageTranscript::cursorLocated(const Screen& screen)
{
    m_screen = &screen;
    m_laidOut = true;
}

// A laid-out page above the prompt comes first; the prompt is the cursor's row up to the cursor.
void PageTranscript::typedLineBegins(const Screen& screen)
{
    m_screen = &screen;
    const console::TextPosition cursor = screen.cursor();
    if (m_laidOut)
        giveRows(screen, 1, cursor.row - 1);
    give(page::TranscriptPrompt, textOf(screen, cursor.row, 1, std::min(cursor.column - 1, console::textColumns)));
    m_typing = true;
    m_typedStart = cursor;
    m_typed.clear();
}

void PageTranscript::typedLineEnds(const Screen&)
{
    m_typing = false;
    giveTypedLine("");
}

// The rows whose text is not the one given last, top to bottom.
void PageTranscript::giveRows(const Screen& screen, int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        if (textOf(screen, row, 1) != given(row))
            giveRow(screen, row);
    }
}

void PageTranscript::giveRow(const Screen& screen, int row)
{
    std::string text = textOf(screen, row, 1);
    if (!text.empty() && text != given(row))
        give(page::TranscriptLine, text);
    given(row) = std::move(text);
}

void PageTranscript::giveTypedLine(const std::string& text)
{
    m_typed = text;
    give(page::TranscriptTyped, text);
}

} // namespace host
