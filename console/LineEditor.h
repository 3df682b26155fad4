#pragma once

#include "console/KeyEvent.h"
#include "console/Screen.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class Runtime;

// The editing of one typed line of inputNumber, from the text cursor on: the keys of the
// editor, overwrite and insert mode, the 255-character limit, and the echo into the text cells.
// Only the cells that changed are written; the text cursor always ends on the edit cursor's
// cell, which is never in column 81.
class LineEditor {
public:
    static constexpr std::size_t maxLength = 255;
    // Characters typed ahead together are put in and echoed at most this many at a time.
    static constexpr std::size_t maxGroup = 16;

    // Starts an empty line in overwrite mode where the text cursor stands.
    explicit LineEditor(Runtime& runtime);

    // Reads key events from the type-ahead buffer (or the bytes of redirected input) until
    // Enter and returns the line. The text cursor is left on the edit cursor's cell.
    std::string readLine();

    // Single editing steps, each echoed at once. A group of typed characters is put in whole
    // or, when it does not fit, refused with one beep.
    void putGroup(std::string_view characters);
    // Any key event; true when it ended the line.
    bool handleKey(const KeyEvent& event);

    const std::string& text() const { return m_text; }
    std::size_t editCursor() const { return m_editCursor; }
    bool insertMode() const { return m_insertMode; }

private:
    KeyEvent nextEvent();
    KeyEvent nextStreamEvent();
    void beginTypedLine();
    void endTypedLine();
    bool moreKeysWaiting();
    void waitWithMark();
    void toggleMark();
    void putPendingGroup();

    void erase(std::size_t position, std::size_t count);
    void moveRight();
    void wordLeft();
    void wordRight();
    void typeTab();
    [[noreturn]] void breakProgram();

    void echo();
    void writeCell(std::size_t index, std::uint8_t character);
    void placeCursor();

    Runtime& m_runtime;
    Screen& m_screen;
    std::string m_text;
    std::size_t m_editCursor = 0;
    bool m_insertMode = false;
    // The line, typed or read from redirected input, told to the screen's listener as it
    // begins and ends.
    bool m_lineBegun = false;
    std::string m_group;
    // What the cells show, and the cell of every index used so far: where the line's
    // characters go, kept up to date as the text window scrolls.
    std::string m_shown;
    std::vector<TextPosition> m_cells;
};

} // namespace console
