#pragma once

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace host {

// SIGINT, SIGTERM and SIGHUP as SDL events, so that a window blocked in SDL's event queue wakes
// for them and the program ends with the status that names the signal. A thread of its own
// takes the signals with sigwait: nothing runs in a signal handler.
class SignalEvents {
public:
    // Blocks the three signals in this thread and in every thread started after it, so it must
    // come before SDL starts any thread.
    SignalEvents();
    // Stops watching and gives the signals back their previous mask.
    ~SignalEvents();
    SignalEvents(const SignalEvents&) = delete;
    SignalEvents& operator=(const SignalEvents&) = delete;

    // From now on each signal is pushed as an SDL event of this type, its code the signal number.
    void start(Uint32 eventType);

private:
    void watch(Uint32 eventType);

    sigset_t m_signals;
    sigset_t m_previousMask;
    std::thread m_watcher;
    std::atomic<bool> m_stopping { false };
};

} // namespace host
