#include "host/shared/SignalEvents.h"

#include <pthread.h>

namespace host {

SignalEvents::SignalEvents(std::initializer_list<int> signals)
    : m_wakeSignal(*signals.begin())
{
    sigemptyset(&m_signals);
    for (int signalNumber : signals)
        sigaddset(&m_signals, signalNumber);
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
