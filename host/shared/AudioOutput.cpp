#include "host/shared/AudioOutput.h"

#include "host/shared/SdlAudio.h"
#include "host/shared/SoundServerAnswer.h"
#include "host/shared/WriteAll.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

namespace host {

namespace {

// A variable that is set but empty counts as absent.
bool set(const char* value)
{
    return value && *value;
}

// Each line within 80 columns, the width of the terminal the player most likely reads it in.
const char* remoteSessionNotice
    = "molventarik: the game was silent: this is an SSH session, and its sound would\n"
      "  have played on the machine logged into. To hear it, forward your sound server\n"
      "  and name it in PULSE_SERVER there, for example:\n"
      "    ssh -R /tmp/pulse-$USER:$XDG_RUNTIME_DIR/pulse/native HOST\n"
      "    PULSE_SERVER=unix:/tmp/pulse-$USER molventarik\n"
      "  Or set MOLVENTARIK_SOUND=on to play it on that machine anyway.\n";

// The words of a notice in lines of at most `columns`, the later ones indented by two blanks;
// a word longer than a line stands alone on its line.
std::string wrapped(std::string_view text, std::size_t columns)
{
    std::string lines;
    std::size_t width = 0;
    bool wordOnLine = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        if (wordOnLine && width + 1 + word.size() > columns) {
            lines += "\n  ";
            width = 2;
            wordOnLine = false;
        }
        if (wordOnLine) {
            lines += ' ';
            ++width;
        }
        lines += word;
        width += word.size();
        wordOnLine = true;
        at = end + 1;
    }
    return lines + "\n";
}

// A session that reaches its sound server through a socket forwarded by SSH: the socket carries
// bytes and no file descriptors, so the shared memory that libpulse and the server would hand
// each other as descriptors cannot cross it, and a PulseAudio server refuses the client
// ("Protocol error"). The samples then go through the socket itself. libpulse reads the setting
// only from a client configuration file, given here as one in memory; a player's own
// configuration, named in PULSE_CLIENTCONFIG, is kept.
void keepToTheSocket(const SoundSettings& settings)
{
    if (!set(settings.sshConnection) || !set(settings.pulseServer) || std::getenv("PULSE_CLIENTCONFIG"))
        return;
    const int configuration = memfd_create("molventarik-pulse-client.conf", 0);
    if (configuration < 0)
        return;
    if (!writeAll(configuration, "enable-shm = no\n")) {
        close(configuration);
        return;
    }
    setenv("PULSE_CLIENTCONFIG", ("/proc/self/fd/" + std::to_string(configuration)).c_str(), 1);
}

// Whether SDL would try its PulseAudio driver, and so wait for the server's answer.
bool triesPulseAudio(const SoundSettings& settings)
{
    return !set(settings.audioDriver) || std::strcmp(settings.audioDriver, "pulseaudio") == 0;
}

std::string noDeviceNotice(std::string_view cause)
{
    return wrapped("molventarik: the game was silent: no audio device could be opened (" + std::string(cause) + ").", 80);
}

std::string serverNamed(const SoundSettings& settings)
{
    return set(settings.pulseServer) ? "the sound server " + std::string(settings.pulseServer) + " in PULSE_SERVER" : "the sound server";
}

// The server's own answer where the player named one, else SDL's error.
std::string causeOfNoDevice(const SoundSettings& settings, const SoundServerAnswer& server, const std::string& failure)
{
    if (!set(settings.pulseServer) || server.kind != SoundServerAnswer::Kind::Refused)
        return failure;
    return serverNamed(settings) + ": " + server.error;
}

// A server that takes the connection and never answers would hold SDL, and the game, at the
// start for good: it is asked first, for two seconds at most, and one that did not answer is
// left alone.
std::unique_ptr<console::AudioSink> openDevice(const SoundSettings& settings, std::string& notice)
{
    SoundServerAnswer server;
    if (triesPulseAudio(settings))
        server = askSoundServer(set(settings.pulseServer) ? settings.pulseServer : nullptr);
    if (server.kind == SoundServerAnswer::Kind::Silent) {
        notice = noDeviceNotice(serverNamed(settings) + ": " + server.error);
        return nullptr;
    }
    std::string failure;
    std::unique_ptr<console::AudioSink> sink = openSdlAudio(&failure);
    if (!sink)
        notice = noDeviceNotice(causeOfNoDevice(settings, server, failure));
    return sink;
}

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
        keepToTheSocket(settings);
        output.m_sink = openDevice(settings, output.m_notice);
        break;
    }
    case SoundChoice::RemoteSession:
        output.m_notice = remoteSessionNotice;
        break;
    case SoundChoice::Off:
        break;
    }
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
