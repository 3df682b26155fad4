#pragma once

#include "console/KeyEvent.h"

#include <array>
#include <cstddef>
#include <optional>

namespace console {

// The keyboard's type-ahead buffer: first in, first out, on the game's thread (the host hands
// its keys over there, in pollEvents and waitForEvents). A key that finds it full is refused;
// nothing is ever reordered.
class TypeAhead {
public:
    static constexpr std::size_t capacity = 1024;

    // False when the buffer is full: the key is lost.
    bool push(const KeyEvent& event)
    {
        if (m_tail - m_head == capacity)
            return false;
        m_events[m_tail++ % capacity] = event;
        return true;
    }

    std::optional<KeyEvent> pop()
    {
        if (empty())
            return std::nullopt;
        return m_events[m_head++ % capacity];
    }

    bool empty() const { return m_head == m_tail; }
    std::size_t size() const { return m_tail - m_head; }
    void clear() { m_head = m_tail; }

private:
    std::array<KeyEvent, capacity> m_events {};
    std::size_t m_head = 0;
    std::size_t m_tail = 0;
};

} // namespace console
