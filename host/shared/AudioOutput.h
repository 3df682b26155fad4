#pragma once

#include "console/AudioSink.h"

#include <memory>
#include <string>

namespace host {

// Whether the game sounds on this machine's audio device. A session logged into over SSH plays
// silently unless a sound server was forwarded to it (PULSE_SERVER) or the player asks for the
// sound anyway (MOLVENTARIK_SOUND=on, or SDL_AUDIODRIVER naming a driver): its speaker is not
// the player's, and the people next to it did not ask to hear the game. MOLVENTARIK_SOUND=off
// silences the game anywhere, and then nothing is said about it.
enum class SoundChoice { Play,
    RemoteSession,
    Off };

struct SoundSettings {
    const char* sshConnection = nullptr;
    const char* pulseServer = nullptr;
    const char* wish = nullptr;        // MOLVENTARIK_SOUND
    const char* audioDriver = nullptr; // SDL_AUDIODRIVER
};

SoundChoice chooseSound(const SoundSettings& settings);
SoundSettings soundSettingsOfEnvironment();

// The game's sound for an interactive host: the audio device, or silence when there is none or
// the choice above says so. Why it was silent is said once, after the game, on standard error,
// where the player reads it once the display is given back; the game's screen never shows it.
class AudioOutput {
public:
    static AudioOutput open(const SoundSettings& settings = soundSettingsOfEnvironment());

    console::AudioSink& sink() { return *m_sink; }
    void close();
    // Writes the notice on standard error, the first time only; nothing when there was sound.
    void tellWhySilent();
    const std::string& notice() const { return m_notice; }

private:
    std::unique_ptr<console::AudioSink> m_sink;
    std::string m_notice;
};

} // namespace host
