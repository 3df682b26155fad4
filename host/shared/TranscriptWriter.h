#pragma once

// The console's transcript as UTF-8 text on an output that is not a display (a pipe or a file),
// so that a person can read what the game wrote: each line with its end of line, each prompt
// flushed with none, the typed line after it; a blank line parts the pages.

#include "console/Transcript.h"

#include <string>

namespace host {

class TranscriptWriter final : public console::TranscriptSink {
public:
    explicit TranscriptWriter(int output);
    ~TranscriptWriter() override;
    TranscriptWriter(const TranscriptWriter&) = delete;
    TranscriptWriter& operator=(const TranscriptWriter&) = delete;

    // A write failed (a full disk, a pipe whose reader has gone): it was said on standard error,
    // and nothing more is written.
    bool outputFailed() const { return m_outputFailed; }

    // console::TranscriptSink
    void line(std::string_view text) override;
    void prompt(std::string_view text) override;
    void pageBreak() override { m_separatorDue = true; }
    void flush() override;

private:
    void append(std::string_view text);

    int m_output;
    std::string m_buffer;
    bool m_outputFailed = false;
    bool m_separatorDue = false;
};

} // namespace host
