/*
 * Records the callbacks a keyboard translation makes on the host's event interface as a list of
 * comparable, printable reports. RecordingEvents appends one report per callback, and a test
 * compares that list with expected reports built by character() and special().
 */
#pragma once

// What a host's keyboard translation reported, as the key tests of the window and the web page
// compare it: the events in order, each printable when a case fails.

#include "console/Host.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace host {

struct KeyReport {
    enum class Kind { Key, Modifier, Break, Pause, End };
    Kind kind = Kind::Key;
    console::KeyEvent key;
    // Compares the kind and the key, so reports without a key must leave it at its default to be
    // equal.
    friend bool operator==(const KeyReport&, const KeyReport&) = default;
};

inline void PrintTo(const KeyReport& report, std::ostream* out)
{
    // Indexed by the kind's value, so the names must keep the order of the enumeration.
    static const char* const kinds[] = { "key", "modifier", "break", "pause", "end" };
    *out << kinds[static_cast<int>(report.kind)];
    if (report.kind != KeyReport::Kind::Key)
        return;
    if (report.key.isCharacter())
        *out << " character " << int(report.key.character);
    else
        *out << " special " << int(report.key.key) << " modifiers " << int(report.key.modifiers) << " code "
             << int(report.key.code);
}

class RecordingEvents final : public console::HostEvents {
public:
    void keyPress(const console::KeyEvent& event) override { reports.push_back({ KeyReport::Kind::Key, event }); }
    void modifierPress() override { reports.push_back({ KeyReport::Kind::Modifier, {} }); }
    void breakRequest() override { reports.push_back({ KeyReport::Kind::Break, {} }); }
    void pauseRequest() override { reports.push_back({ KeyReport::Kind::Pause, {} }); }
    // The exit status is dropped: end requests with different statuses compare equal here.
    void endRequest(int) override { reports.push_back({ KeyReport::Kind::End, {} }); }
    // Stays false even after an end request, so code that asks carries on.
    bool endRequested() const override { return false; }
    std::vector<KeyReport> reports;
};

inline KeyReport character(std::uint8_t code) { return { KeyReport::Kind::Key, console::KeyEvent::ofCharacter(code) }; }
inline KeyReport special(console::Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
{
    return { KeyReport::Kind::Key, console::KeyEvent::ofKey(key, modifiers, code) };
}

} // namespace host
