#include "host/terminal/TerminalSignals.h"

#include "host/terminal/TerminalRestore.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int terminationSignals[] = { SIGTERM, SIGHUP, SIGINT };
constexpr int crashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT };
constexpr int noticeSignals[] = { SIGWINCH, SIGCONT };

std::atomic<int> writeEnd { -1 };
std::atomic<int> terminationsSeen { 0 };

void notify(int signalNumber)
{
    const int errorBefore = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (const int descriptor = writeEnd.load(); descriptor >= 0) {
        // A full pipe already holds enough to wake the host.
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
    }
    errno = errorBefore;
}

// The terminal first, then whatever the signal does by default.
void restoreAndReraise(int signalNumber)
{
    releaseTerminal();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void onTermination(int signalNumber)
{
    if (terminationsSeen.fetch_add(1) > 0)
        restoreAndReraise(signalNumber);
    else
        notify(signalNumber);
}

void handle(int signalNumber, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
}

// Stopped with the terminal given back. A process that nothing could continue is not stopped
// at all; either way, once the default action is over the terminal is taken again.
void onStop(int)
{
    restoreTerminal();
    std::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(SIGTSTP);
    handle(SIGTSTP, onStop, SA_RESTART);
    reapplyTerminal();
    notify(SIGCONT);
}

} // namespace

bool TerminalSignals::install()
{
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return false;
    m_readEnd = ends[0];
    writeEnd.store(ends[1]);
    for (int signalNumber : terminationSignals)
        handle(signalNumber, onTermination, SA_RESTART);
    // Reset and not deferred: the re-raised signal acts at once, even inside its own handler.
    for (int signalNumber : crashSignals)
        handle(signalNumber, restoreAndReraise, static_cast<int>(SA_RESETHAND | SA_NODEFER));
    for (int signalNumber : noticeSignals)
        handle(signalNumber, notify, SA_RESTART);
    handle(SIGTSTP, onStop, SA_RESTART);
    m_installed = true;
    return true;
}

void TerminalSignals::uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (int signalNumber : terminationSignals)
        std::signal(signalNumber, SIG_DFL);
    for (int signalNumber : crashSignals)
        std::signal(signalNumber, SIG_DFL);
    for (int signalNumber : noticeSignals)
        std::signal(signalNumber, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    const int descriptor = writeEnd.exchange(-1);
    ::close(descriptor);
    ::close(m_readEnd);
    m_readEnd = -1;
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
