#pragma once

// What a screen reader says of the transcript: the game's words, once each, as they are written.
// Frames and rules of line characters and the blanks that pad a row are not said; a sentence
// broken across rows is said whole; a prompt is said before its line is typed, and the line
// once it is taken. The characters being typed are not said: a reader echoes the keys itself.

#include "console/Transcript.h"

#include <string>
#include <string_view>
#include <vector>

namespace console {

// The words of a row or of a piece of one (UTF-8): frame and line characters and rules of
// signs made blanks, a frame's sign at both ends taken off, the blanks run together; empty
// when no letter or digit is left.
std::string spokenText(std::string_view text);

class Speaker {
public:
    virtual ~Speaker() = default;
    // A text to be read out.
    virtual void say(std::string_view text) = 0;
    // The prompt of a line to be typed; empty for a line with none.
    virtual void ask(std::string_view prompt) = 0;
    // The line being typed so far, for the element that the reader types into.
    virtual void typing(std::string_view) { }
};

class Speech final : public TranscriptSink {
public:
    explicit Speech(Speaker& speaker);

    // TranscriptSink
    void line(std::string_view text) override;
    void prompt(std::string_view text) override;
    void laidOutRow(std::string_view) override { }
    void written(std::string_view text) override;
    void shown(std::string_view text) override;
    void typing(std::string_view text) override { m_speaker.typing(text); }
    void pageBreak() override;
    void flush() override { sayPending(); }

private:
    void continueSentence(const std::string& words);
    void sayPending();

    Speaker& m_speaker;
    // The rows of a sentence not yet ended.
    std::string m_pending;
    // The next line is the one typed after the prompt.
    bool m_afterPrompt = false;
    // Rows, or their starts, said already while the program waited, before their lines came.
    std::vector<std::string> m_shown;
};

} // namespace console
