#include "host/web/PageTranscript.h"

#include "host/web/WebImports.h"

namespace host {

namespace {

void give(page::TranscriptKind kind, std::string_view text)
{
    page::transcript(kind, text.data(), static_cast<std::int32_t>(text.size()));
}

} // namespace

void PageTranscript::say(std::string_view text) { give(page::TranscriptLine, text); }

void PageTranscript::ask(std::string_view prompt) { give(page::TranscriptPrompt, prompt); }

void PageTranscript::typing(std::string_view text) { give(page::TranscriptTyped, text); }

} // namespace host
