#pragma once

#include "console/Host.h"

#include <cstdint>
#include <optional>
#include <unistd.h>

namespace host {

// Standard input when it is a pipe, a socket or a regular file: the stream that inputNumber
// reads instead of the keyboard. A terminal, or a character device such as /dev/null that a
// desktop launcher hands a program, is no input stream.
bool standardInputIsStream();

class InputStream {
public:
    enum class Status { Byte, EndOfStream, TimedOut };
    struct Result {
        Status status;
        std::uint8_t byte = 0;
    };

    // A descriptor of -1 is a stream that has already ended.
    explicit InputStream(int fileDescriptor = STDIN_FILENO)
        : m_fileDescriptor(fileDescriptor)
        , m_ended(fileDescriptor < 0)
    {
    }

    // Reads one byte, waiting at most `timeoutMilliseconds` (-1: as long as it takes).
    Result read(int timeoutMilliseconds);
    // For hosts that wait on several descriptors at once. A read returns without waiting when
    // bytes were read ahead or the stream has ended.
    int fileDescriptor() const { return m_fileDescriptor; }
    bool readyWithoutWaiting() const { return m_position < m_length || m_ended; }

private:
    int m_fileDescriptor;
    unsigned char m_buffer[4096];
    int m_length = 0;
    int m_position = 0;
    bool m_ended;
};

// A result as the console reads it: nothing yet where the read timed out.
console::InputRead inputReadOf(const InputStream::Result& result);

} // namespace host
