#include "host/shared/SdlAudio.h"

#include "console/StreamingAudioSink.h"
#include "host/shared/DeviceClock.h"
#include "host/shared/SystemClock.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <semaphore>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int deviceRate = 48'000;
// 20 ms a callback: a whole number of milliseconds, which keeps SDL's timer-driven drivers
// (disk, dummy) at the real pace.
constexpr int callbackSamples = 960;
// The device plays a run this far behind the sample it stands at when the run begins: room for
// the callback that hands out a sound's first sample before it is due, for the game's thread
// waking up late, and for the sound server's clock drifting from the host's over the melody.
constexpr std::int64_t leadSamples = deviceRate / 25;
// A stream that has just opened takes its first callback and most of a second one at once, to
// fill the sound server's buffer, and then stands where a running one would stand three
// quarters of a callback after the sample it began with.
constexpr std::int64_t startOfAFreshStream = callbackSamples * 3 / 4;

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

// A sound server asks for more samples whenever its short buffer runs low, and the device's
// thread must answer before it runs dry. SDL gives the thread the highest nice level, but with
// every core busy even that wakes it up to 20 ms late now and then, longer than the buffer
// lasts. Where the system allows it, the thread takes a low real-time priority instead: its work
// per callback is short and bounded, and never waits for the game. Where it does not, the thread
// stays as SDL made it. Each device opened has a thread of its own.
void preferRealTime()
{
    sched_param parameters {};
    parameters.sched_priority = 5;
    pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &parameters);
}

// A device that has played nothing but silence for a second is closed, by a thread of its own,
// and opened again when the next run is queued: an SDL device that is merely paused still
// wakes up for every callback, and keeps a sound server awake. The run waits in the queue
// while the device opens, and the lead is still before it.
class SdlAudioSink final : public console::StreamingAudioSink {
public:
    SdlAudioSink()
        : StreamingAudioSink(deviceRate, leadSamples, idleSamples)
    {
    }
    ~SdlAudioSink() override
    {
        if (m_keeper.joinable()) {
            m_quit = true;
            m_wake.release();
            m_keeper.join();
        }
        closeDevice();
        if (m_initialised)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    bool open()
    {
        const QuietStandardError quiet;
        m_initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_initialised || !openDevice())
            return false;
        m_keeper = std::thread([this] { keepDevice(); });
        return true;
    }

private:
    static constexpr std::int64_t idleSamples = deviceRate;

    bool openDevice()
    {
        SDL_AudioSpec wanted {};
        wanted.freq = deviceRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = callbackSamples;
        wanted.callback = &SdlAudioSink::callback;
        wanted.userdata = this;
        SDL_AudioSpec obtained {};
        m_idleReported = false;
        m_threadPrepared = false;
        m_clock.forget();
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_device == 0)
            return false;
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void closeDevice()
    {
        if (m_device == 0)
            return;
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        m_clock.forget();
    }

    void runQueued() override
    {
        const std::lock_guard lock(m_deviceLock);
        if (m_device != 0)
            return;
        const QuietStandardError quiet;
        openDevice();
    }

    // Closes the device once the callback reports it idle, unless a run was queued meanwhile.
    void keepDevice()
    {
        for (;;) {
            m_wake.acquire();
            if (m_quit)
                return;
            const std::lock_guard lock(m_deviceLock);
            if (idle())
                closeDevice();
            else
                m_idleReported = false;
        }
    }

    static void SDLCALL callback(void* userdata, Uint8* stream, int bytes)
    {
        auto* self = static_cast<SdlAudioSink*>(userdata);
        if (!self->m_threadPrepared.exchange(true))
            preferRealTime();
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        const console::Nanoseconds start = monotonicNow();
        const std::int64_t first = self->devicePosition();
        self->fill({ samples, count });
        self->m_clock.noteCallback(start, first);
        if (!self->m_idleReported && self->idle()) {
            self->m_idleReported = true;
            self->m_wake.release();
        }
    }

    // Between callbacks the device is partway through playing what the last one handed out:
    // its clock says how far, so that a run begins the lead after where the device really is
    // rather than up to a callback later.
    std::int64_t positionAt(console::Nanoseconds time) const override
    {
        return m_clock.positionAt(time).value_or(devicePosition() + startOfAFreshStream);
    }

    SDL_AudioDeviceID m_device = 0;
    bool m_initialised = false;
    std::mutex m_deviceLock; // opening and closing, on the game's thread and the keeper's
    std::thread m_keeper;
    std::counting_semaphore<> m_wake { 0 };
    std::atomic<bool> m_idleReported { false };
    std::atomic<bool> m_quit { false };
    std::atomic<bool> m_threadPrepared { false }; // by the callback of the device last opened
    DeviceClock m_clock { deviceRate };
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
