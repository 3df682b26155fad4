#include "host/terminal/TerminalSignals.h"

#include "host/shared/SystemClock.h"
#include "host/terminal/TerminalRestore.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

// A fault's signal goes to the thread that caused it, as do SIGPIPE and SIGXFSZ to the thread
// whose write failed: none of them could wait for the watcher.
constexpr int handledSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGTRAP, SIGSYS, SIGPIPE, SIGXFSZ };

std::vector<int> watchedSignals()
{
    std::vector<int> signals = endingSignals();
    signals.insert(signals.end(), { SIGTSTP, SIGCONT, SIGWINCH });
    return signals;
}

// The terminal first, then whatever the signal does by default.
void restoreAndReraise(int signalNumber)
{
    releaseTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

} // namespace

TerminalSignals::TerminalSignals()
    : m_watcher(watchedSignals())
{
}

bool TerminalSignals::install()
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    // Reset and not deferred: the re-raised signal acts at once, even inside its own handler.
    struct sigaction action {};
    action.sa_handler = restoreAndReraise;
    action.sa_flags = static_cast<int>(SA_RESETHAND | SA_NODEFER);
    sigemptyset(&action.sa_mask);
    for (int signalNumber : handledSignals)
        if (!ignoredFromTheStart(signalNumber) && sigaction(signalNumber, &action, nullptr) == 0)
            m_handled.push_back(signalNumber);
    m_watcher.start([this](int signalNumber) { deliver(signalNumber); });
    m_installed = true;
    return true;
}

void TerminalSignals::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    m_watcher.stop();
    for (int signalNumber : m_handled)
        std::signal(signalNumber, SIG_DFL);
    m_handled.clear();
    ::close(m_writeEnd);
    ::close(m_readEnd);
    m_writeEnd = -1;
    m_readEnd = -1;
}

void TerminalSignals::deliver(int signalNumber)
{
    switch (signalNumber) {
    case SIGTSTP:
        // Stopped with the terminal given back; once the stop is over (or when nothing could
        // continue the process, so that it is not stopped at all) the terminal is taken again.
        {
            restoreTerminal();
            const console::Nanoseconds stoppedAt = monotonicNow();
            SignalEvents::actAsByDefault(SIGTSTP);
            m_stoppedFor.fetch_add(monotonicNow() - stoppedAt);
            reapplyTerminal();
            notify(SIGCONT);
        }
        return;
    case SIGCONT:
    case SIGWINCH:
        notify(signalNumber);
        return;
    default:
        // One of the signals that end the process.
        if (m_terminationsSeen++ > 0) {
            releaseTerminal();
            SignalEvents::actAsByDefault(signalNumber);
        }
        notify(signalNumber);
        return;
    }
}

void TerminalSignals::notify(int signalNumber)
{
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds enough to wake the host.
    [[maybe_unused]] const ssize_t written = ::write(m_writeEnd, &byte, 1);
}

std::vector<int> TerminalSignals::take()
{
    std::vector<int> signals;
    unsigned char bytes[64];
    for (;;) {
        const ssize_t length = ::read(m_readEnd, bytes, sizeof bytes);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0)
            break;
        signals.insert(signals.end(), bytes, bytes + length);
    }
    return signals;
}

} // namespace host
