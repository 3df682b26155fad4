#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

namespace host {

// Whether the signal was set to be ignored when the program started: by `nohup` (SIGHUP), by
// `trap '' INT` in the shell, or by a shell for a job in the background. Such a signal stays
// ignored: a host neither watches it nor gives it a handler.
bool ignoredFromTheStart(int signalNumber);

// The signals whose default action ends the process without a core dump and that come from
// outside it (kill, a timer, a limit of the system), not from a fault of a thread: SIGTERM,
// SIGHUP, SIGINT, the alarms and the user's signals, the real-time signals.
std::vector<int> endingSignals();

// The signals a host answers, handed to it as they come by a thread of its own that takes them
// with sigwait: nothing runs in a signal handler, and a host blocked in its wait (a window's
// event queue, a terminal's poll) is woken by whatever `deliver` does. A signal ignored from
// the start is left out.
class SignalEvents {
public:
    // Blocks the signals in this thread and in every thread started after it, so it must come
    // before any other thread starts (SDL's, the audio device's).
    explicit SignalEvents(const std::vector<int>& signals);
    // Stops watching and gives this thread back its previous signal mask.
    ~SignalEvents();
    SignalEvents(const SignalEvents&) = delete;
    SignalEvents& operator=(const SignalEvents&) = delete;

    // From now on each signal's number is handed to `deliver`, on the watching thread.
    void start(std::function<void(int)> deliver);
    // No more signals are handed on; those that come stay blocked until this object is gone.
    void stop();

    // From `deliver`: what the signal does by default, done to the process now. It ends the
    // process, or stops it and returns once the process continues (or at once when nothing
    // could continue it, which the system then does not stop).
    static void actAsByDefault(int signalNumber);

private:
    void watch(const std::function<void(int)>& deliver);

    sigset_t m_signals;
    sigset_t m_previousMask;
    int m_wakeSignal = 0;
    std::thread m_watcher;
    std::atomic<bool> m_stopping { false };
};

} // namespace host
