/*
 * Turns a stored event into the one matching call on HostEvents, chosen by its kind; only Key
 * passes its key and only End its exit status.
 */
#include "console/InputEvent.h"

#include "console/Host.h"

namespace console {

void deliver(const InputEvent& event, HostEvents& events)
{
    switch (event.kind) {
    case InputEvent::Kind::Key:
        return events.keyPress(event.key);
    case InputEvent::Kind::Modifier:
        return events.modifierPress();
    case InputEvent::Kind::Break:
        return events.breakRequest();
    case InputEvent::Kind::Pause:
        return events.pauseRequest();
    case InputEvent::Kind::End:
        return events.endRequest(event.exitStatus);
    }
}

} // namespace console
