#include "host/shared/TranscriptWriter.h"

#include "host/shared/WriteAll.h"

#include <cerrno>

namespace host {

namespace {

constexpr std::size_t flushThreshold = 4096;

} // namespace

TranscriptWriter::TranscriptWriter(int output)
    : m_output(output)
{
}

TranscriptWriter::~TranscriptWriter() { flush(); }

void TranscriptWriter::line(std::string_view text)
{
    std::string ended(text);
    ended += '\n';
    append(ended);
}

void TranscriptWriter::prompt(std::string_view text) { append(text); }

// The blank line between two pages comes with the first text of the second, so that a page
// cleared before anything is said on it leaves none.
void TranscriptWriter::append(std::string_view text)
{
    if (text.empty())
        return;
    if (m_separatorDue) {
        m_buffer += '\n';
        m_separatorDue = false;
    }
    m_buffer += text;
    if (m_buffer.size() >= flushThreshold)
        flush();
}

// After a failed write nothing more is written: the host ends the game at its next wait.
void TranscriptWriter::flush()
{
    if (!m_outputFailed && !writeAll(m_output, m_buffer)) {
        m_outputFailed = true;
        reportFailedOutput(errno);
    }
    m_buffer.clear();
}

} // namespace host
