#pragma once

// What a host's keyboard translation named and reported, printable when a key test's case
// fails: the PC key and the events.

#include "console/InputEvent.h"
#include "console/PcKeyboard.h"

#include <ostream>

namespace console {

inline void PrintTo(const InputEvent& event, std::ostream* out)
{
    static const char* const kinds[] = { "key", "modifier", "break", "pause", "end", "continued" };
    *out << kinds[static_cast<int>(event.kind)];
    if (event.kind == InputEvent::Kind::End)
        *out << " " << event.exitStatus;
    if (event.kind != InputEvent::Kind::Key)
        return;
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
