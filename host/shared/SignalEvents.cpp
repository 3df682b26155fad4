#include "host/shared/SignalEvents.h"

#include <pthread.h>

namespace host {

bool ignoredFromTheStart(int signalNumber)
{
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO)
        && current.sa_handler == SIG_IGN;
}

std::vector<int> endingSignals()
{
    std::vector<int> signals = { SIGTERM, SIGHUP, SIGINT, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
        SIGIO, SIGPWR };
#if defined(SIGSTKFLT)
    signals.push_back(SIGSTKFLT);
#endif
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        signals.push_back(signalNumber);
    return signals;
}

// A blocked signal is kept pending even while it is ignored, for sigwait to take: an ignored
// one is not blocked at all, so that the system goes on ignoring it.
SignalEvents::SignalEvents(const std::vector<int>& signals)
{
    sigemptyset(&m_signals);
    for (int signalNumber : signals) {
        if (ignoredFromTheStart(signalNumber))
            continue;
        sigaddset(&m_signals, signalNumber);
        if (m_wakeSignal == 0)
            m_wakeSignal = signalNumber;
    }
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
}

SignalEvents::~SignalEvents()
{
    stop();
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

void SignalEvents::stop()
{
    if (!m_watcher.joinable())
        return;
    m_stopping = true;
    pthread_kill(m_watcher.native_handle(), m_wakeSignal);
    m_watcher.join();
}

void SignalEvents::start(std::function<void(int)> deliver)
{
    if (m_wakeSignal == 0)
        return;
    m_watcher = std::thread([this, deliver = std::move(deliver)] { watch(deliver); });
}

void SignalEvents::watch(const std::function<void(int)>& deliver)
{
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&m_signals, &signalNumber) != 0 || m_stopping)
            return;
        deliver(signalNumber);
    }
}

// Raised at this thread, the only one in which the signal is let through.
void SignalEvents::actAsByDefault(int signalNumber)
{
    std::signal(signalNumber, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    std::raise(signalNumber);
    pthread_sigmask(SIG_BLOCK, &one, nullptr);
}

} // namespace host
