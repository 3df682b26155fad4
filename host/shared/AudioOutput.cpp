/*
 * Decides whether the game sounds on this machine and gives the host a sink either way: the audio
 * device's or a silent one. chooseSound ranks the settings read from the environment; open acts on
 * its choice and keeps a notice for a silence the player did not ask for.
 */
#include "host/shared/AudioOutput.h"

#include "host/shared/SdlAudio.h"
#include "host/shared/WriteAll.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace host {

namespace {

// A variable that is set but empty counts as absent.
bool set(const char* value)
{
    return value && *value;
}

const char* remoteSessionNotice
    = "molventarik: the game was silent: this is an SSH session, and its sound would have played on the machine\n"
      "  logged into. To hear it, forward your sound server and name it in PULSE_SERVER, for example\n"
      "  ssh -R /tmp/pulse-$USER:$XDG_RUNTIME_DIR/pulse/native HOST, then there PULSE_SERVER=unix:/tmp/pulse-$USER\n"
      "  molventarik; or set MOLVENTARIK_SOUND=on to play it on that machine anyway.\n";

} // namespace

SoundChoice chooseSound(const SoundSettings& settings)
{
    // Tested first, so "off" wins even when SDL_AUDIODRIVER names a driver.
    if (set(settings.wish) && std::strcmp(settings.wish, "off") == 0)
        return SoundChoice::Off;
    const bool asked = (set(settings.wish) && std::strcmp(settings.wish, "on") == 0) || set(settings.audioDriver);
    if (set(settings.sshConnection) && !set(settings.pulseServer) && !asked)
        return SoundChoice::RemoteSession;
    return SoundChoice::Play;
}

SoundSettings soundSettingsOfEnvironment()
{
    return { std::getenv("SSH_CONNECTION"), std::getenv("PULSE_SERVER"), std::getenv("MOLVENTARIK_SOUND"),
        std::getenv("SDL_AUDIODRIVER") };
}

AudioOutput AudioOutput::open(const SoundSettings& settings)
{
    AudioOutput output;
    switch (chooseSound(settings)) {
    case SoundChoice::Play: {
        std::string failure;
        output.m_sink = openSdlAudio(&failure);
        if (!output.m_sink)
            output.m_notice = "molventarik: the game was silent: no audio device could be opened (" + failure + ").\n";
        break;
    }
    case SoundChoice::RemoteSession:
        output.m_notice = remoteSessionNotice;
        break;
    case SoundChoice::Off:
        break;
    }
    // Reached with no sink after a failed opening, a remote session or "off", so sink() has an
    // object to return.
    if (!output.m_sink)
        output.m_sink = std::make_unique<console::SilentAudioSink>();
    return output;
}

void AudioOutput::close()
{
    // Destroys the previous sink, so a reference taken from sink() earlier dangles; a new call to
    // sink() gives the silent one.
    m_sink = std::make_unique<console::SilentAudioSink>();
}

void AudioOutput::tellWhySilent()
{
    writeAll(STDERR_FILENO, m_notice);
    m_notice.clear();
}

} // namespace host
