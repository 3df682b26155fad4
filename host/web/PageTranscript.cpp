#include "host/web/PageTranscript.h"

#include "host/web/WebImports.h"

namespace host {

namespace {

std::string_view withoutTrailingBlanks(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view {} : text.substr(0, end + 1);
}

void give(page::TranscriptKind kind, std::string_view text)
{
    page::transcript(kind, text.data(), static_cast<std::int32_t>(text.size()));
}

} // namespace

// A reader hears a prompt's row as the screen shows it: the prompt and the line typed after it.
void PageTranscript::line(std::string_view text)
{
    std::string row;
    if (m_afterPrompt)
        row = m_prompt;
    row += text;
    m_afterPrompt = false;
    const std::string_view shown = withoutTrailingBlanks(row);
    if (!shown.empty())
        give(page::TranscriptLine, shown);
}

void PageTranscript::prompt(std::string_view text)
{
    m_prompt = text;
    m_afterPrompt = true;
    give(page::TranscriptPrompt, withoutTrailingBlanks(text));
}

void PageTranscript::typing(std::string_view text) { give(page::TranscriptTyped, text); }

} // namespace host
