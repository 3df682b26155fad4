#pragma once

#include "host/shared/InputStream.h"

#include <functional>
#include <memory>

namespace host {

// Redirected standard input read on a thread of its own, so that a host keeps taking its events
// while a line is read from a slow pipe. The thread calls `wake` (on the reading thread) whenever
// bytes arrive after the queue of bytes ran empty, and at the end of the stream, so that the
// host's wait for events ends; it reads ahead no more than a few kilobytes.
class InputPump {
public:
    explicit InputPump(std::function<void()> wake);
    // The reading thread may be blocked in read(); it is left to finish with the process and
    // never calls `wake` again.
    ~InputPump();
    InputPump(const InputPump&) = delete;
    InputPump& operator=(const InputPump&) = delete;

    // The next byte, the end of the stream, or TimedOut when nothing has come yet.
    InputStream::Result take();

private:
    struct Handover;
    std::shared_ptr<Handover> m_handover;
};

} // namespace host
