#pragma once

// The game on plain streams, when there is neither a display nor a terminal: the screen as
// UTF-8 text lines on the output, the typed lines from the input stream, no keyboard at all.
// A script can drive the game through a pipe and a person can read what it wrote:
// - a line of a page written line by line appears when it is ended, as the screen shows it;
// - a prompt appears, flushed, before its line is read; the typed line follows as the screen
//   shows it after Enter, its control characters as their glyphs;
// - a page laid out with locate appears once, as its rows top to bottom, when the game waits
//   on it.
// - output that cannot be written (a full disk, a pipe whose reader is gone while SIGPIPE is
//   ignored) is said on standard error, and the game ends with status 1 at its next wait.
// There is no keyboard: waiting for a key returns at once, and the clock is virtual: it jumps to each deadline, so
// that the sound takes no time at all (and none of it is heard).

#include "console/Host.h"
#include "console/Screen.h"
#include "host/shared/InputStream.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

class StreamHost final : public console::Host, private console::ScreenListener {
public:
    // `input` is -1 when there is no input stream: every line then meets its end at once.
    // Without a start time the time of day is the system's; with one, it is that time plus
    // the virtual clock, so that every run is the same.
    StreamHost(int input, int output, std::optional<console::TimeOfDay> startTime = std::nullopt);
    ~StreamHost() override;

    // console::Host
    void restoreDisplay() override;
    console::ScreenListener* screenListener() override { return this; }
    console::Nanoseconds now() override { return m_now; }
    console::TimeOfDay timeOfDay() override;
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events) override;
    bool inputRedirected() const override { return true; }
    std::optional<std::uint8_t> readInputByte(console::HostEvents& events) override;
    bool outputRedirected() const override { return true; }
    bool keyboardPresent() const override { return false; }
    console::AudioSink& audio() override { return m_audio; }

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
    void flush();
    bool endIfOutputFailed(console::HostEvents& events);

    int m_output;
    InputStream m_input;
    std::optional<console::TimeOfDay> m_startTime;
    console::SilentAudioSink m_audio;
    console::Nanoseconds m_now = 0;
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
