#pragma once

// The game's text for the page's screen reader: each row as it is ended and each prompt, as UTF-8,
// handed to the page as it happens, and the line being typed whenever it changes. A page laid
// out by position goes out once, its rows top to bottom, when the game waits on it; a row
// already given is not given again.

#include "console/Screen.h"

#include <array>
#include <string>

namespace host {

class PageTranscript final : public console::ScreenListener {
public:
    // The game waits for a key (or a line): a laid-out page is complete.
    void waiting();
    // The screen is about to be presented: the line being typed may have changed.
    void presenting(const console::Screen& screen);

    void lineEnding(const console::Screen& screen, int row) override;
    void screenCleared(const console::Screen& screen) override;
    void cursorLocated(const console::Screen& screen) override;
    void typedLineBegins(const console::Screen& screen) override;
    void typedLineEnds(const console::Screen& screen) override;

private:
    void giveRows(const console::Screen& screen, int firstRow, int lastRow);
    void giveRow(const console::Screen& screen, int row);
    void giveTypedLine(const std::string& text);
    std::string& given(int row) { return m_given[static_cast<std::size_t>(row - 1)]; }

    const console::Screen* m_screen = nullptr;
    bool m_laidOut = false;
    // What was given of each row since the screen was cleared, so that a laid-out page does not
    // repeat the rows already given.
    std::array<std::string, console::textRows> m_given;
    bool m_typing = false;
    console::TextPosition m_typedStart;
    std::string m_typed;
};

} // namespace host
