#pragma once

// The console's transcript for the page's screen reader: each row as it is said, a prompt's row
// whole once its typed line is taken, each prompt, and the line being typed whenever it changes,
// as UTF-8, handed to the page as it happens. Empty rows are not handed over.

#include "console/Transcript.h"

#include <string>

namespace host {

class PageTranscript final : public console::TranscriptSink {
public:
    void line(std::string_view text) override;
    void prompt(std::string_view text) override;
    void typing(std::string_view text) override;
    void pageBreak() override { m_afterPrompt = false; }

private:
    // The prompt said last, whose row the next line completes.
    std::string m_prompt;
    bool m_afterPrompt = false;
};

} // namespace host
