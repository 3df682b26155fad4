#pragma once

// The screen as lines of text, for whoever cannot see it: a pipe or a file, a terminal that
// cannot place the cursor, a screen reader. The one policy of what is said and when:
// - a line of a page written line by line is said when it is ended, as the screen shows it;
// - a prompt is said before its line is read; the typed line follows as the screen shows it
//   after Enter (the rest of the prompt's row, and the rows it filled below), and, for a reader
//   that follows the typing, whenever it changes;
// - a page laid out with locate is said once, as its rows top to bottom, when the program
//   waits on it for a key, or above the prompt that follows it; for a reader that follows the
//   writing, each piece is also given as it is written;
// - a row not ended when the program waits for a key ("Hit any key") is given for that reader
//   while it waits, and said as a line once it is ended;
// - a new page after one that said something is marked, so that a reader can part them.
// The records go to a sink, which only hands them on.

#include "console/Screen.h"

#include <string>
#include <string_view>
#include <vector>

namespace console {

// Every text is UTF-8, each byte of the screen as its glyph, so that no control byte gets out,
// without the blanks at the end of its row.
class TranscriptSink {
public:
    virtual ~TranscriptSink() = default;
    // A row as it was ended or laid out, empty for an empty row within a page; after a prompt,
    // the rest of the prompt's row.
    virtual void line(std::string_view text) = 0;
    // The text before a line to be typed, its blanks included: the line's rest follows it on
    // the same row.
    virtual void prompt(std::string_view text) = 0;
    // A row of a page laid out by position, said once the page is complete; a reader that
    // follows the writing has had its words already, as each was written.
    virtual void laidOutRow(std::string_view text) { line(text); }
    // What was written on a page laid out by position, as soon as it is written: from where the
    // cursor was placed to the end of its line.
    virtual void written(std::string_view) { }
    // The cursor's row so far, not ended, when the program waits for a key with it on the
    // screen ("Hit any key"); the row comes again as a line or a laid-out row once it is.
    virtual void shown(std::string_view) { }
    // The line being typed so far, whenever it changes; empty once it has been taken.
    virtual void typing(std::string_view) { }
    // The screen was cleared after something was said: what follows is another page.
    virtual void pageBreak() { }
    // The program waits for the player, or for input: what was said should reach its reader.
    virtual void flush() { }
};

class Transcript final : public ScreenListener {
public:
    explicit Transcript(TranscriptSink& sink);

    // The program waits for a key: a page laid out by position is said now, and everything
    // said goes out.
    void keyWait();
    // The program is about to read a line of redirected input: everything said goes out.
    void flush() { m_sink.flush(); }
    // The screen is about to be shown: the line being typed may have changed.
    void presenting(const Screen& screen);
    // The program breaks off, perhaps in the wait of a line being typed, which is then never
    // taken: what it writes from now on is shown as it is written.
    void breaking() { m_breaking = true; }
    // The program ends: whatever is on the screen and not said yet is said, and goes out.
    void finish();

    // ScreenListener
    void lineEnding(const Screen& screen, int row) override;
    void screenCleared(const Screen& screen) override;
    void cursorLocated(const Screen& screen) override;
    void typedLineBegins(const Screen& screen) override;
    void typedLineEnds(const Screen& screen) override;

private:
    void sayRow(const Screen& screen, int row);
    void sayRows(const Screen& screen, int firstRow, int lastRow);
    void sayPrompt(const Screen& screen);
    void sayTyping(const std::string& text);
    void holdRow(const Screen& screen, int row);
    void finishTypedLine(const Screen& screen, int endingRow);
    void sayPendingOutput(const Screen& screen);
    void sayWritten(const Screen& screen, int row);
    void sayShown(const Screen& screen);
    void followScroll(const Screen& screen, int endingRow);
    void said();

    TranscriptSink& m_sink;
    const Screen* m_screen = nullptr;

    // The page has been laid out by position since it was cleared.
    bool m_laidOut = false;
    // Where the text written on the cursor's row began: where it was placed, or column 1.
    int m_writtenFrom = 1;
    // The rows said now are those of a laid-out page.
    bool m_sayingLaidOut = false;
    // The row whose first characters (a prompt) are said already, and how many.
    int m_partialRow = 0;
    int m_partialLength = 0;
    // Reading a typed line: the rows it filled are held until Enter (or the break, or the end
    // of the input) has been read and the line is ended.
    bool m_typing = false;
    bool m_lineDone = false;
    std::vector<int> m_heldRows;
    TextPosition m_typedStart;
    std::string m_typed;
    // Something was said since the screen was last cleared.
    bool m_pageSaid = false;
    bool m_breaking = false;
};

} // namespace console
