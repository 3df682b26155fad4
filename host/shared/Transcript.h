#pragma once

// The screen as UTF-8 text lines on an output that is not a display (a pipe or a file), so that
// a person can read what the game wrote:
// - a line of a page written line by line appears when it is ended, as the screen shows it;
// - a prompt appears, flushed, before its line is read; the typed line follows as the screen
//   shows it after Enter, its control characters as their glyphs;
// - a page laid out with locate appears once, as its rows top to bottom, when the game waits
//   on it;
// - a blank line parts the pages.

#include "console/Screen.h"

#include <string>
#include <vector>

namespace host {

class Transcript final : public console::ScreenListener {
public:
    explicit Transcript(int output);
    ~Transcript() override;
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    // The game waits for a key: a page laid out by position is written now, and what the
    // transcript holds goes out.
    void keyWait();
    // What the transcript holds goes out (before the game reads a line, say).
    void flush();
    // The program ends: whatever is on the screen and not out yet is written, and goes out.
    void finish();
    // A write failed (a full disk, a pipe whose reader has gone): it was said on standard error,
    // and nothing more is written.
    bool outputFailed() const { return m_outputFailed; }

private:
    // console::ScreenListener
    void lineEnding(const console::Screen& screen, int row) override;
    void screenCleared(const console::Screen& screen) override;
    void cursorLocated(const console::Screen& screen) override;
    void typedLineBegins(const console::Screen& screen) override;
    void typedLineEnds(const console::Screen& screen) override;

    void writeRow(const console::Screen& screen, int row);
    void writeRows(const console::Screen& screen, int firstRow, int lastRow);
    void writePrompt(const console::Screen& screen);
    void finishTypedLine(const console::Screen& screen, int endingRow);
    void writePendingOutput(const console::Screen& screen);
    void followScroll(const console::Screen& screen, int endingRow);
    void append(const std::string& text);

    int m_output;
    const console::Screen* m_screen = nullptr;
    std::string m_buffer;
    bool m_outputFailed = false;

    // The page has been laid out by position since it was cleared.
    bool m_laidOut = false;
    // The row whose first characters (a prompt) are already out, and how many.
    int m_partialRow = 0;
    int m_partialLength = 0;
    // Reading a typed line: the rows it filled are held until Enter (or the break, or the end
    // of the input) has been read and the line is ended.
    bool m_typing = false;
    bool m_lineDone = false;
    std::vector<int> m_heldRows;
    // Something was written since the screen was last cleared: a blank line parts the pages.
    bool m_pageWritten = false;
    bool m_separatorDue = false;
};

} // namespace host
