/*
 * Records the callbacks made on the host's event interface as console input events, in order of
 * arrival, and teaches GoogleTest to print those events and PC key presses. Expected lists can
 * thus be written with the same InputEvent factories that the recorder uses.
 */
#pragma once

// What a host's keyboard translation named and reported, as the key tests compare it: the PC
// key, the events in order, each printable when a case fails.

#include "console/Host.h"
#include "console/InputEvent.h"
#include "console/PcKeyboard.h"

#include <ostream>
#include <vector>

namespace console {

// Has to stand in the namespace of InputEvent, where GoogleTest looks it up by argument type.
inline void PrintTo(const InputEvent& event, std::ostream* out)
{
    // Indexed by the kind's value, so the order must follow InputEvent's enumeration.
    static const char* const kinds[] = { "key", "modifier", "break", "pause", "end" };
    *out << kinds[static_cast<int>(event.kind)];
    if (event.kind == InputEvent::Kind::End)
        *out << " " << event.exitStatus;
    if (event.kind != InputEvent::Kind::Key)
        return;
    // A character prints only its code; a special key also prints modifiers and code, since events
    // may differ in those alone.
    if (event.key.isCharacter())
        *out << " character " << int(event.key.character);
    else
        *out << " special " << int(event.key.key) << " modifiers " << int(event.key.modifiers) << " code "
             << int(event.key.code);
}

inline void PrintTo(const PcKeyPress& press, std::ostream* out)
{
    *out << "PC key " << int(press.key) << " modifiers " << int(press.modifiers);
}

} // namespace console

namespace testsupport {

class RecordingEvents final : public console::HostEvents {
public:
    void keyPress(const console::KeyEvent& event) override { reports.push_back(console::InputEvent::keyPress(event)); }
    void modifierPress() override { reports.push_back(console::InputEvent::modifierPress()); }
    void breakRequest() override { reports.push_back(console::InputEvent::breakRequest()); }
    void pauseRequest() override { reports.push_back(console::InputEvent::pauseRequest()); }
    // The exit status is kept in the event, so a test can check it.
    void endRequest(int exitStatus) override { reports.push_back(console::InputEvent::endRequest(exitStatus)); }
    bool endRequested() const override { return false; }
    std::vector<console::InputEvent> reports;
};

} // namespace testsupport
