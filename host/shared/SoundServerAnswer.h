#pragma once

#include <string>

namespace host {

// What the PulseAudio server at `address` (PULSE_SERVER's form; the default server when null)
// says to a client that connects and asks it a question: that it took the client, or its error
// in libpulse's words ("Connection refused", "Protocol error"), or nothing within two seconds.
// SDL waits for an answer as long as it takes, and tries the next audio driver when its
// PulseAudio driver finds no server, whose error would then hide this one. Unknown where
// libpulse cannot be loaded.
struct SoundServerAnswer {
    enum class Kind { Took,
        Refused,
        Silent,
        Unknown };
    Kind kind = Kind::Unknown;
    std::string error; // when refused or silent
};

SoundServerAnswer askSoundServer(const char* address);

} // namespace host
