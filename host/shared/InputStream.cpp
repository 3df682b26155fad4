#include "host/shared/InputStream.h"

#include <cerrno>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

bool standardInputIsStream()
{
    struct stat status;
    if (fstat(STDIN_FILENO, &status) != 0)
        return false;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISREG(status.st_mode);
}

InputStream::Result InputStream::read(int timeoutMilliseconds)
{
    if (m_position < m_length)
        return { Status::Byte, m_buffer[m_position++] };
    if (m_ended)
        return { Status::EndOfStream };
    pollfd descriptor { m_fileDescriptor, POLLIN, 0 };
    const int ready = poll(&descriptor, 1, timeoutMilliseconds);
    // An interrupted wait also counts as TimedOut, so even a timeout of -1 can return without a
    // byte.
    if (ready == 0 || (ready < 0 && errno == EINTR))
        return { Status::TimedOut };
    const ssize_t length = ::read(m_fileDescriptor, m_buffer, sizeof m_buffer);
    if (length < 0 && (errno == EINTR || errno == EAGAIN))
        return { Status::TimedOut };
    // Length 0 is the end of the stream; any other read error ends it for good too.
    if (length <= 0) {
        m_ended = true;
        return { Status::EndOfStream };
    }
    m_length = static_cast<int>(length);
    m_position = 1;
    return { Status::Byte, m_buffer[0] };
}

console::InputRead inputReadOf(const InputStream::Result& result)
{
    switch (result.status) {
    case InputStream::Status::Byte:
        return console::InputRead::of(result.byte);
    case InputStream::Status::TimedOut:
        return console::InputRead::noneYet();
    case InputStream::Status::EndOfStream:
        return console::InputRead::end();
    }
    return console::InputRead::end();
}

} // namespace host
