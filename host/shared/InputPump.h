#pragma once

#include "host/shared/InputStream.h"

#include <SDL.h>

#include <memory>

namespace host {

// Redirected standard input read on a thread of its own, so that the window keeps taking its
// events while a line is read from a slow pipe. The thread wakes SDL's event queue with an event
// of the given type whenever bytes arrive after the queue of bytes ran empty, and at the end of
// the stream; it reads ahead no more than a few kilobytes.
class InputPump {
public:
    explicit InputPump(Uint32 wakeEventType);
    // The reading thread may be blocked in read(); it is left to finish with the process and
    // never touches SDL again.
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
