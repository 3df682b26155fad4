#pragma once

// The signals a terminal host answers, taken by the signal watcher of host/shared/SignalEvents.h
// and passed to the host's wait through a pipe, so that the wait wakes for them.
// - SIGTERM, SIGHUP, SIGINT and every other signal that ends a process from outside (SIGALRM,
//   SIGUSR1, SIGUSR2, the real-time signals, ...): the first one asks the program to end; a
//   second one gives the terminal back and ends the process at once, as the signal would have.
// - SIGTSTP (from the terminal's suspend key, Ctrl+Z, or from kill): the terminal is given back
//   while the process is stopped, and taken again when it continues, and the host is told how
//   long it stood still; SIGCONT (also after SIGSTOP) tells the host to draw everything anew.
//   SIGWINCH tells it that the size changed.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, and SIGPIPE and SIGXFSZ
//   of a failed write (a pipe's reader gone, a file too large): the terminal is given back, then
//   the signal takes its default course. These have handlers: such a signal goes to the thread
//   that caused it, which cannot wait for the watcher.
// A signal ignored when the program started (nohup's SIGHUP, a shell's `trap '' INT`) stays
// ignored.

#include "console/SoundTick.h"
#include "host/shared/SignalEvents.h"

#include <atomic>

#include <vector>

namespace host {

class TerminalSignals {
public:
    // Blocks the watched signals: before any other thread starts.
    TerminalSignals();
    ~TerminalSignals() { uninstall(); }
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // False when the pipe cannot be made.
    bool install();
    void uninstall();

    // What the host's wait watches.
    int fileDescriptor() const { return m_readEnd; }
    // The signals that arrived since the last call, in order.
    std::vector<int> take();
    // How long the process stood stopped by SIGTSTP since the last call.
    console::Nanoseconds takeStoppedTime() { return m_stoppedFor.exchange(0); }

private:
    // On the watching thread.
    void deliver(int signalNumber);
    void notify(int signalNumber);

    SignalEvents m_watcher;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    int m_terminationsSeen = 0;
    std::atomic<console::Nanoseconds> m_stoppedFor { 0 };
    std::vector<int> m_handled;
    bool m_installed = false;
};

} // namespace host
