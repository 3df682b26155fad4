#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace host {

// SIGINT, SIGTERM and SIGHUP handed to the host as they come, so that a host blocked in its event
// queue (a window's) wakes for them and the program ends with the status that names the signal.
// A thread of its own takes the signals with sigwait: nothing runs in a signal handler.
class SignalEvents {
public:
    // Blocks the three signals in this thread and in every thread started after it, so it must
    // come before SDL starts any thread.
    SignalEvents();
    // Stops watching and gives the signals back their previous mask.
    ~SignalEvents();
    SignalEvents(const SignalEvents&) = delete;
    SignalEvents& operator=(const SignalEvents&) = delete;

    // From now on each signal's number is handed to `deliver`, on the watching thread.
    void start(std::function<void(int)> deliver);

private:
    void watch(const std::function<void(int)>& deliver);

    sigset_t m_signals;
    sigset_t m_previousMask;
    std::thread m_watcher;
    std::atomic<bool> m_stopping { false };
};

} // namespace host
