#pragma once

// The console's transcript for the page's screen reader, as the console's speech has it: each
// text to be said, each prompt, and the line being typed whenever it changes, as UTF-8, handed
// to the page as it happens.

#include "console/Speech.h"

namespace host {

class PageTranscript final : public console::Speaker {
public:
    console::TranscriptSink& sink() { return m_speech; }

    // console::Speaker
    void say(std::string_view text) override;
    void ask(std::string_view prompt) override;
    void typing(std::string_view text) override;

private:
    console::Speech m_speech { *this };
};

} // namespace host
