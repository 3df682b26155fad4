#pragma once

#include <optional>
#include <string>

namespace host {

// What the PulseAudio server at `address` (PULSE_SERVER's form) says to a client that connects:
// nothing when it takes the client, else its error in libpulse's words ("Connection refused",
// "Protocol error"), or that it did not answer within two seconds. SDL tries the next audio
// driver when its PulseAudio driver finds no server, and that driver's error would hide this
// one. Nothing, too, where libpulse cannot be loaded.
std::optional<std::string> soundServerError(const char* address);

} // namespace host
