#include "tests/support/ScriptedHost.h"

#include <algorithm>

namespace testsupport {

using console::Nanoseconds;

// An empty text still queues a batch, which uses up one wait.
void ScriptedHost::type(std::string_view cp437)
{
    std::vector<console::InputEvent> batch;
    for (char byte : cp437)
        batch.push_back(console::InputEvent::character(static_cast<std::uint8_t>(byte)));
    m_batches.push_back(std::move(batch));
}

std::optional<Nanoseconds> ScriptedHost::nextTimedEvent() const
{
    if (m_timed.empty())
        return std::nullopt;
    return std::min_element(m_timed.begin(), m_timed.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.time < b.time;
    })->time;
}

bool ScriptedHost::deliverDueTimedEvents(console::HostEvents& events)
{
    auto due = std::find_if(m_timed.begin(), m_timed.end(), [this](const TimedEvent& timed) { return timed.time > m_now; });
    const std::vector<TimedEvent> delivering(m_timed.begin(), due);
    m_timed.erase(m_timed.begin(), due);
    for (const TimedEvent& timed : delivering)
        events.push_back(timed.event);
    return !delivering.empty();
}

void ScriptedHost::pollEvents(console::HostEvents& events)
{
    deliverDueTimedEvents(events);
}

// Redirected input is always there to be read, to its end.
void ScriptedHost::waitForEvents(std::optional<Nanoseconds> deadline, console::HostEvents& events, bool forInput)
{
    if (deliverDueTimedEvents(events) || forInput)
        return;
    const std::optional<Nanoseconds> timed = nextTimedEvent();
    if (deadline) {
        m_now = std::max(m_now, timed ? std::min(*deadline, *timed) : *deadline);
        deliverDueTimedEvents(events);
        return;
    }
    waits.push_back(m_now);
    keyWaitScreens.push_back(m_presented);
    if (!m_batches.empty()) {
        const std::vector<console::InputEvent> batch = std::move(m_batches.front());
        m_batches.pop_front();
        events.insert(events.end(), batch.begin(), batch.end());
        return;
    }
    if (timed) {
        m_now = std::max(m_now, *timed);
        deliverDueTimedEvents(events);
        return;
    }
    throw ScriptExhausted();
}

console::InputRead ScriptedHost::readInput()
{
    if (m_inputPosition >= m_input.size())
        return console::InputRead::end();
    return console::InputRead::of(static_cast<std::uint8_t>(m_input[m_inputPosition++]));
}

} // namespace testsupport
