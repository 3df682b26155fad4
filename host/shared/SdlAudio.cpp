#include "host/shared/SdlAudio.h"

#include "console/StreamingAudioSink.h"
#include "host/shared/DeviceClock.h"
#include "host/shared/PausedStreamWatch.h"
#include "host/shared/SystemClock.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <semaphore>
#include <span>
#include <string>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace host {

namespace {

constexpr int deviceRate = 48'000;
// What a sound server holds of the stream: what it plays while SDL's thread, and the server's
// own thread that carries the stream's samples to its sink, wait for a processor. SDL's
// PulseAudio stream would hold one callback and no more, and 20 ms ran dry on a desktop with
// every core busy; libpulse takes the length from its environment, so the callbacks can stay
// short (PipeWire's PulseAudio server reads the same; a player's own setting is kept). PipeWire
// still ran 60 ms dry now and then with every core busy, even with all its threads real-time,
// and 90 ms did not.
constexpr int serverBufferMilliseconds = 90;
// 20 ms a callback: a whole number of milliseconds, which keeps SDL's timer-driven drivers
// (disk, dummy) at the real pace, and the pace of a device whose server went away.
constexpr int callbackSamples = 960;
// The device plays a run this far behind the sample it stands at when the run begins: a
// callback hands out its samples up to a callback before they are played, and the game's
// thread, which queues each sound as the one before it begins, is still in time when it wakes
// up late by the other 50 ms (with every core busy it woke up at most 7 ms late; more only
// where other work kept several threads waiting for each core); the server's clock drifts from
// the host's by far less than a millisecond over the longest run. From a tone call to its
// first sample at the server that makes the lead and most of the server's buffer, under
// 150 ms: inaudible in a game whose sounds answer no key, where a gap in the melody is not.
constexpr std::int64_t leadSamples = deviceRate * 7 / 100;
// A stream that has just opened takes a callback after another at once until the sound
// server's buffer is full (four of them, 80 ms, into PulseAudio's 90 ms), and then stands where
// a running one stands after handing out as much; the next callback follows a callback's time
// later. A run placed only the lead after the sample the stream began with had its first
// samples handed out 19 ms after its tone call, and each later sound of a sweep as little
// ahead of the game's thread, where a running device leaves 50 ms: too little for a thread
// that wakes up late with every core busy. Placed from the end of the server's buffer, the
// run has its whole lead.
constexpr std::int64_t startOfAFreshStream = deviceRate * serverBufferMilliseconds / 1000;
// A device further behind its clock than the sound server's buffer and the lead has missed
// time that no buffer holds.
constexpr std::int64_t missedTimeSamples = deviceRate * serverBufferMilliseconds / 1000 + leadSamples;
constexpr auto callbackTime = std::chrono::milliseconds(callbackSamples * 1000 / deviceRate);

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
//
// A sound server can go away while the game plays (a desktop's sound restarting, a headset
// switched). While no device opens, the same thread stands in for one, taking the samples at
// the device's pace: the game keeps its timing, silently, and the thread tries for a new device
// twice a second, and whenever a run begins: the first sound after the server is back is heard
// whole, and what follows it.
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

    bool open(std::string* failure)
    {
        const QuietStandardError quiet;
        setenv("PULSE_LATENCY_MSEC", std::to_string(serverBufferMilliseconds).c_str(), 0);
        m_initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (const char* driver = m_initialised ? SDL_GetCurrentAudioDriver() : nullptr)
            m_driver = driver;
        if (m_driver == "pulseaudio")
            m_watch.emplace([this] { streamPaused(); });
        if (!m_initialised || !openDevice()) {
            if (failure)
                *failure = SDL_GetError();
            return false;
        }
        m_keeper = std::thread([this] { keepDevice(); });
        return true;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::int64_t idleSamples = deviceRate;
    static constexpr auto retryTime = std::chrono::milliseconds(500);

    // A device that will not open may have been refused by a driver whose server went away
    // since the driver started: once nothing plays on the driver any more (the device it lost
    // stood in for, or closed when it was idle), the driver is started again and asked once more.
    bool replaceDevice()
    {
        if (openDevice())
            return true;
        if (m_device != 0)
            return false;
        restartDriver();
        return openDevice();
    }

    // SDL 2.32 makes one connection to a PulseAudio server when its driver starts, for every
    // device it opens: once that server has gone, each device opened fails ("Could not connect
    // PulseAudio stream"), even after the server is back, until the driver connects again. SDL
    // 2.26 connects for each device, and loses nothing by a new start. The driver is the one
    // SDL chose at first, which starting the subsystem again would choose afresh: a server
    // that is still away does not hand the sound to another driver, the driver simply fails to
    // start, no device opens, and the next try starts it again.
    void restartDriver()
    {
        if (m_driver.empty())
            return;
        SDL_AudioQuit();
        SDL_AudioInit(m_driver.c_str());
    }

    // A device is opened paused, so that its callback does not run until the one it replaces
    // is closed: the samples have one taker at a time.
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
        if (m_watch)
            m_watch->keepConnected();
        const SDL_AudioDeviceID fresh = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (fresh == 0)
            return false;
        closeDevice();
        m_clock.forget();
        m_standingIn = false;
        m_idleReported = false;
        m_threadPrepared = false;
        m_device = fresh;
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

    // A device whose server went away is stopped for good: SDL plays it to nowhere.
    bool deviceLost() const { return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED; }

    void runQueued() override
    {
        const std::lock_guard lock(m_deviceLock);
        if (m_device != 0 && !deviceLost())
            return;
        const QuietStandardError quiet;
        if (!replaceDevice())
            standInForTheDevice();
    }

    // A device that loses its server may be held up a second or two before SDL gives it up,
    // and SDL then calls it back only about at its pace: what it had not yet taken would be
    // heard when a new device opens. The stand-in takes that at once, unheard, up to where the
    // device's clock says the device would be, drops the rest of what was queued before the
    // server went, and then keeps the device's pace to the sample.
    void standInForTheDevice()
    {
        const std::optional<std::int64_t> due = m_clock.positionAt(monotonicNow());
        closeDevice();
        while (due && devicePosition() < *due)
            fill(m_nowhere);
        dropQueued();
        if (m_standingIn)
            return;
        m_standingIn = true;
        m_nextFill = Clock::now();
        m_wake.release();
    }

    // Closes the device once the callback reports it idle, unless a run was queued meanwhile;
    // stands in for a device that would not open until it has played what was queued; and
    // tries for a new device while there is none or the one there was lost its server.
    void keepDevice()
    {
        auto nextTry = Clock::now() + retryTime;
        for (;;) {
            const bool woken = waitForWork(nextTry);
            if (m_quit)
                return;
            const std::lock_guard lock(m_deviceLock);
            while (m_standingIn && Clock::now() >= m_nextFill) // catching up after a late wake-up
                standIn();
            if (m_pausedByServer.exchange(false) && m_device != 0)
                replacePausedDevice();
            if (woken) {
                if (idle())
                    closeDevice();
                else
                    m_idleReported = false;
            }
            if (Clock::now() < nextTry)
                continue;
            // Moved on whether or not there was anything to try: a time already past would end
            // every wait at once, and the thread would take a whole core while a device plays.
            nextTry = Clock::now() + retryTime;
            if (m_standingIn || deviceLost()) {
                const QuietStandardError quiet;
                if (!replaceDevice() && deviceLost())
                    standInForTheDevice();
                nextTry = Clock::now() + retryTime;
            }
        }
    }

    // On the watch's thread. The keeper replaces the device: SDL is not to be called from a
    // thread of libpulse's.
    void streamPaused()
    {
        m_pausedByServer = true;
        m_wake.release();
    }

    // What the paused stream took meanwhile is missed, as the game's timing went on: the new
    // device plays on from where the timeline is now.
    void replacePausedDevice()
    {
        const QuietStandardError quiet;
        if (!openDevice())
            standInForTheDevice();
    }

    // Whether the idle callback, a run that began standing in or a paused stream woke it up.
    bool waitForWork(Clock::time_point nextTry)
    {
        std::optional<Clock::time_point> until;
        {
            const std::lock_guard lock(m_deviceLock);
            if (m_device != 0 || m_standingIn)
                until = m_standingIn ? std::min(m_nextFill, nextTry) : nextTry;
        }
        if (!until) {
            m_wake.acquire();
            return true;
        }
        return m_wake.try_acquire_until(*until);
    }

    // One callback's worth, as a device would take it when it is due, until the queue has been
    // idle a second.
    void standIn()
    {
        const std::int64_t first = devicePosition();
        fill(m_nowhere);
        m_clock.noteCallback(monotonicNow(), first);
        m_nextFill += callbackTime;
        if (idle())
            m_standingIn = false;
    }

    static void SDLCALL callback(void* userdata, Uint8* stream, int bytes)
    {
        auto* self = static_cast<SdlAudioSink*>(userdata);
        if (!self->m_threadPrepared.exchange(true))
            preferRealTime();
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        const console::Nanoseconds start = monotonicNow();
        self->catchUp(start, { samples, count });
        const std::int64_t first = self->devicePosition();
        self->fill({ samples, count });
        // Once SDL has given the device up, its callbacks keep no time of the device's.
        if (SDL_GetAudioDeviceStatus(self->m_device) != SDL_AUDIO_STOPPED)
            self->m_clock.noteCallback(start, first);
        if (!self->m_idleReported && self->idle()) {
            self->m_idleReported = true;
            self->m_wake.release();
        }
    }

    // A device that took nothing for a while (a stream its server held up, one that opened on
    // a sink still playing what it had rendered ahead) stands that long behind its own clock
    // when it asks again. What it missed stays missed: it is taken unheard, through the
    // callback's own buffer, and the device plays on from where the sequence's timeline is now,
    // as the game's timing has gone on meanwhile. Less far behind than the server's buffer and
    // the lead is what a late callback or a fresh stream's first fill shows, and is played as it
    // comes.
    void catchUp(console::Nanoseconds start, std::span<std::int16_t> scratch)
    {
        const std::optional<std::int64_t> due = m_clock.positionAt(start);
        if (!due || *due - devicePosition() <= missedTimeSamples)
            return;
        const auto size = static_cast<std::int64_t>(scratch.size());
        while (devicePosition() + size <= *due)
            fill(scratch);
    }

    // Between callbacks the device is partway through playing what the last one handed out:
    // its clock says how far, so that a run begins the lead after where the device really is
    // rather than up to a callback later.
    std::int64_t positionAt(console::Nanoseconds time) const override
    {
        return m_clock.positionAt(time).value_or(devicePosition() + startOfAFreshStream);
    }

    std::atomic<SDL_AudioDeviceID> m_device { 0 }; // changed under the lock, read by the callback too
    bool m_initialised = false;
    std::string m_driver;
    // Opening, closing and standing in, on the game's thread and the keeper's.
    std::mutex m_deviceLock;
    bool m_standingIn = false;
    Clock::time_point m_nextFill;
    std::array<std::int16_t, callbackSamples> m_nowhere {};
    std::thread m_keeper;
    std::counting_semaphore<> m_wake { 0 };
    std::atomic<bool> m_idleReported { false };
    std::atomic<bool> m_quit { false };
    std::atomic<bool> m_pausedByServer { false };
    std::atomic<bool> m_threadPrepared { false }; // by the callback of the device last opened
    DeviceClock m_clock { deviceRate };
    // Last, so that it has stopped calling back before the rest goes.
    std::optional<PausedStreamWatch> m_watch;
};

} // namespace

std::unique_ptr<console::AudioSink> openSdlAudio(std::string* failure)
{
    auto sink = std::make_unique<SdlAudioSink>();
    if (!sink->open(failure))
        return nullptr;
    return sink;
}

} // namespace host
