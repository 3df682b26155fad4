#include "host/shared/SdlAudio.h"

#include "console/StreamingAudioSink.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int deviceRate = 48'000;
// 20 ms a callback: a whole number of milliseconds, which keeps SDL's timer-driven drivers
// (disk, dummy) at the real pace.
constexpr int callbackSamples = 960;
// The device plays the sequence this far behind its clock: room for two and a half callbacks
// and for the game's thread waking up late.
constexpr std::int64_t leadSamples = deviceRate / 20;

// The audio libraries below SDL write their complaints about missing devices to standard error,
// which is the player's terminal: while the device is being opened it goes nowhere.
class QuietStandardError {
public:
    QuietStandardError()
        : m_saved(dup(STDERR_FILENO))
    {
        const int nowhere = open("/dev/null", O_WRONLY);
        if (m_saved >= 0 && nowhere >= 0)
            dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0)
            close(nowhere);
    }
    ~QuietStandardError()
    {
        if (m_saved < 0)
            return;
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_saved;
};

class SdlAudioSink final : public console::StreamingAudioSink {
public:
    SdlAudioSink()
        : StreamingAudioSink(deviceRate, leadSamples)
    {
    }
    ~SdlAudioSink() override
    {
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    bool open()
    {
        const QuietStandardError quiet;
        m_initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_initialised)
            return false;
        SDL_AudioSpec wanted {};
        wanted.freq = deviceRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = callbackSamples;
        wanted.callback = &SdlAudioSink::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained {};
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0)
            return false;
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

private:
    static void SDLCALL callback(void* self, Uint8* stream, int bytes)
    {
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        static_cast<SdlAudioSink*>(self)->fill({ samples, count });
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_initialised = false;
};

} // namespace

std::unique_ptr<console::AudioSink> openSdlAudio()
{
    auto sink = std::make_unique<SdlAudioSink>();
    if (!sink->open())
        return nullptr;
    return sink;
}

} // namespace host
