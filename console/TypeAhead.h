#pragma once

#include "console/KeyEvent.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace console {

// The keyboard's type-ahead buffer: first in, first out, one producer (the host's keyboard
// side) and one consumer (the game thread). A key that finds it full is refused; nothing is
// ever reordered.
class TypeAhead {
public:
    static constexpr std::size_t capacity = 1024;

    // False when the buffer is full: the key is lost.
    bool push(const KeyEvent& event)
    {
        const auto tail = m_tail.load(std::memory_order_relaxed);
        const auto head = m_head.load(std::memory_order_acquire);
        if (tail - head == capacity)
            return false;
        m_events[tail % capacity] = event;
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    std::optional<KeyEvent> pop()
    {
        const auto head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire))
            return std::nullopt;
        const KeyEvent event = m_events[head % capacity];
        m_head.store(head + 1, std::memory_order_release);
        return event;
    }

    bool empty() const { return m_head.load(std::memory_order_acquire) == m_tail.load(std::memory_order_acquire); }
    std::size_t size() const { return m_tail.load(std::memory_order_acquire) - m_head.load(std::memory_order_acquire); }
    // Only the consumer empties the buffer.
    void clear() { m_head.store(m_tail.load(std::memory_order_acquire), std::memory_order_release); }

private:
    std::array<KeyEvent, capacity> m_events {};
    std::atomic<std::size_t> m_head { 0 };
    std::atomic<std::size_t> m_tail { 0 };
};

} // namespace console
