/*
 * Repeats write(2) until the whole buffer is out; the failure report goes through the same loop,
 * to standard error.
 */
#include "host/shared/WriteAll.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace host {

bool writeAll(int descriptor, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(descriptor, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd output { descriptor, POLLOUT, 0 };
            // Whether there is room or the 100 ms run out, the loop simply tries write again.
            poll(&output, 1, 100);
            continue;
        }
        if (written < 0)
            return false;
        // A zero return sets no errno, so EIO gives the caller a reason to report.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return true;
}

void reportFailedOutput(int error)
{
    const std::string message = std::string("molventarik: the game's output could not be written: ") + std::strerror(error) + "\n";
    writeAll(STDERR_FILENO, message);
}

} // namespace host
