/*
 * A detached thread moves bytes from standard input into a queue, and the host takes them one at a
 * time without waiting for input. One mutex guards the queue and both flags; a full queue puts the
 * reader to sleep until take or the destructor notifies it.
 */
#include "host/shared/InputPump.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace host {

namespace {

constexpr std::size_t readAhead = 4096;

} // namespace

// Owned jointly by the pump and the thread, so it outlives the pump while the thread is still
// blocked in a read.
struct InputPump::Handover {
    std::mutex mutex;
    std::condition_variable drained;
    std::deque<std::uint8_t> bytes;
    bool ended = false;
    bool consumerGone = false;
    std::function<void()> wakeConsumer;

    void read()
    {
        InputStream stream;
        for (;;) {
            // Read without the lock, so a slow pipe does not hold up take or the destructor.
            const InputStream::Result result = stream.read(-1);
            std::unique_lock lock(mutex);
            if (consumerGone)
                return;
            const bool wasEmpty = bytes.empty();
            const bool arrived = result.status == InputStream::Status::Byte;
            if (arrived)
                bytes.push_back(result.byte);
            ended = result.status == InputStream::Status::EndOfStream;
            // Called under the lock, so no wake can follow once the destructor has set
            // consumerGone; a wake that itself called take would lock the mutex twice.
            if ((arrived && wasEmpty) || ended)
                wakeConsumer();
            if (ended)
                return;
            drained.wait(lock, [this] { return consumerGone || bytes.size() < readAhead; });
        }
    }
};

InputPump::InputPump(std::function<void()> wake)
    : m_handover(std::make_shared<Handover>())
{
    m_handover->wakeConsumer = std::move(wake);
    std::thread([handover = m_handover] { handover->read(); }).detach();
}

InputPump::~InputPump()
{
    std::lock_guard lock(m_handover->mutex);
    m_handover->consumerGone = true;
    m_handover->drained.notify_all();
}

InputStream::Result InputPump::take()
{
    std::lock_guard lock(m_handover->mutex);
    // Queued bytes go out before the end is reported, so the last ones are not lost.
    if (!m_handover->bytes.empty()) {
        const std::uint8_t byte = m_handover->bytes.front();
        m_handover->bytes.pop_front();
        m_handover->drained.notify_all();
        return { InputStream::Status::Byte, byte };
    }
    if (m_handover->ended)
        return { InputStream::Status::EndOfStream };
    return { InputStream::Status::TimedOut };
}

} // namespace host
