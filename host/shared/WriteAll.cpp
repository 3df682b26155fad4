#include "host/shared/WriteAll.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace host {

void writeAll(int descriptor, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd output { descriptor, POLLOUT, 0 };
            poll(&output, 1, 100);
            continue;
        }
        if (written <= 0)
            return;
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
}

} // namespace host
