#pragma once

// The signals a terminal host answers, passed from their handlers to the host's wait through
// a pipe, so that the wait wakes for them and nothing else runs inside a handler.
// - SIGTERM, SIGHUP, SIGINT: the first one asks the program to end; a second one gives the
//   terminal back and ends the process at once, as the signal would have.
// - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT: the terminal is given back, then the
//   signal takes its default course.
// - SIGTSTP: the terminal is given back while the process is stopped, and taken again when it
//   continues; SIGCONT (also after SIGSTOP) tells the host to draw everything anew. SIGWINCH
//   tells it that the size changed.

#include <vector>

namespace host {

class TerminalSignals {
public:
    // False when the pipe cannot be made.
    bool install();
    void uninstall();
    ~TerminalSignals() { uninstall(); }

    // What the host's wait watches.
    int fileDescriptor() const { return m_readEnd; }
    // The signals that arrived since the last call, in order.
    std::vector<int> take();

private:
    int m_readEnd = -1;
    bool m_installed = false;
};

} // namespace host
