#pragma once

// A host whose transcript is the speech a screen reader is given, each text kept as it was said:
// a prompt marked "? ", as the page's log marks it.

#include "console/HostInBetween.h"
#include "console/Speech.h"

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct RecordingSpeaker final : console::Speaker {
    std::vector<std::string> said;
    std::string typed;
    void say(std::string_view text) override { said.emplace_back(text); }
    void ask(std::string_view prompt) override { said.push_back("? " + std::string(prompt)); }
    void typing(std::string_view text) override { typed = text; }
    // What was said, a text a line.
    std::string text() const
    {
        std::string lines;
        for (const std::string& one : said)
            lines += one + "\n";
        return lines;
    }
};

struct SpokenHost final : console::HostInBetween {
    using HostInBetween::HostInBetween;
    console::TranscriptSink* transcriptSink() override { return &speech; }
    RecordingSpeaker speaker;
    console::Speech speech { speaker };
};

} // namespace testsupport
