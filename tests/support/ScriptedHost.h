#pragma once

// The scripted test host: the game runs against a script of key presses on a virtual clock,
// and everything it shows and sounds can be inspected.
//
// - Keys scripted with press/type are delivered in batches, one batch each time the console
//   waits for a key (a wait without a deadline): a batch arrives as keys typed ahead together.
// - Keys scripted with pressAt are delivered at the first poll or wait at or after that time.
// - The clock moves only when the console sleeps: to the deadline, or to the next timed key.
// - A wait for a key with nothing left in the script ends the run with ScriptExhausted.

#include "console/Host.h"
#include "console/InputEvent.h"
#include "console/Screen.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted()
        : std::runtime_error("the console waits for a key and the script has none left")
    {
    }
};

// Every sound the console handed to the audio output, with the run it belongs to.
struct RecordedSound {
    console::Sound sound;
    console::Nanoseconds runOrigin = 0;
};

class RecordingAudioSink final : public console::AudioSink {
public:
    void beginRun(console::Nanoseconds origin) override { m_origin = origin; ++runs; }
    void append(const console::Sound& sound) override { sounds.push_back({ sound, m_origin }); }
    void stop() override { ++stops; }

    std::vector<RecordedSound> sounds;
    int runs = 0;
    int stops = 0;

private:
    console::Nanoseconds m_origin = 0;
};

class ScriptedHost : public console::Host {
public:
    // The script.
    void press(const console::KeyEvent& key) { m_batches.push_back({ console::InputEvent::keyPress(key) }); }
    void press(console::Key key, std::uint8_t modifiers = 0) { press(console::KeyEvent::ofKey(key, modifiers)); }
    // One batch: each byte a character event ('\r' is Enter).
    void type(std::string_view cp437);
    void pressModifier() { m_batches.push_back({ console::InputEvent::modifierPress() }); }
    void pressBreak() { m_batches.push_back({ console::InputEvent::breakRequest() }); }
    void pressPause() { m_batches.push_back({ console::InputEvent::pauseRequest() }); }
    // Events that arrive together, in one batch, in this order.
    void pressTogether(std::vector<console::InputEvent> batch) { m_batches.push_back(std::move(batch)); }
    // The window closed, or a signal to stop.
    void requestEnd(int exitStatus) { m_batches.push_back({ console::InputEvent::endRequest(exitStatus) }); }
    // Kept in order of time, events of the same time in the order they were scripted.
    void pressAt(console::Nanoseconds time, const console::InputEvent& event)
    {
        const auto later = std::upper_bound(m_timed.begin(), m_timed.end(), time,
            [](console::Nanoseconds at, const TimedEvent& timed) { return at < timed.time; });
        m_timed.insert(later, { time, event });
    }
    bool scriptDone() const { return m_batches.empty() && m_timed.empty(); }

    // Redirection.
    void redirectInput(std::string bytes)
    {
        m_input = std::move(bytes);
        m_inputRedirected = true;
    }
    void setOutputRedirected(bool redirected) { m_outputRedirected = redirected; }

    // The clock.
    void setTimeOfDay(console::TimeOfDay time) { m_timeOfDay = time; }
    void advance(console::Nanoseconds by) { m_now += by; }

    // What the console did.
    RecordingAudioSink sink;
    int beeps = 0;
    int presents = 0;
    bool inGraphicsMode = false;
    bool displayRestored = false;
    std::vector<std::string> leftMessages; // for after the end, as the console left them
    std::vector<console::Nanoseconds> waits; // the deadline-free waits, by time
    // What the display showed at each of those waits: the screen as last presented.
    std::vector<console::Screen> keyWaitScreens;

    // console::Host
    void enterGraphicsMode() override { inGraphicsMode = true; }
    void present(const console::Screen& screen) override
    {
        ++presents;
        m_presented = screen;
    }
    void restoreDisplay() override
    {
        inGraphicsMode = false;
        displayRestored = true;
    }
    console::Nanoseconds now() override { return m_now; }
    console::TimeOfDay timeOfDay() override { return m_timeOfDay; }
    console::HostAbilities abilities() const override { return { m_inputRedirected, m_outputRedirected, true }; }
    void pollEvents(console::HostEvents& events) override;
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override;
    console::InputRead readInput() override;
    void leaveMessage(std::string_view text) override { leftMessages.emplace_back(text); }
    void beep() override { ++beeps; }
    console::AudioSink& audio() override { return sink; }

private:
    struct TimedEvent {
        console::Nanoseconds time;
        console::InputEvent event;
    };

    bool deliverDueTimedEvents(console::HostEvents& events);
    std::optional<console::Nanoseconds> nextTimedEvent() const;

    std::deque<std::vector<console::InputEvent>> m_batches;
    std::vector<TimedEvent> m_timed;
    std::string m_input;
    std::size_t m_inputPosition = 0;
    bool m_inputRedirected = false;
    bool m_outputRedirected = false;
    console::TimeOfDay m_timeOfDay { 12, 0, 0, 0 };
    console::Nanoseconds m_now = 0;
    console::Screen m_presented;
};

} // namespace testsupport
