#include "host/shared/SignalEvents.h"

#include <pthread.h>

namespace host {

SignalEvents::SignalEvents()
{
    sigemptyset(&m_signals);
    sigaddset(&m_signals, SIGINT);
    sigaddset(&m_signals, SIGTERM);
    sigaddset(&m_signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &m_signals, &m_previousMask);
}

SignalEvents::~SignalEvents()
{
    if (m_watcher.joinable()) {
        m_stopping = true;
        pthread_kill(m_watcher.native_handle(), SIGHUP);
        m_watcher.join();
    }
    pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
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

} // namespace host
