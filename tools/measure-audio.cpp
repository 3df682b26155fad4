// Measures the sound output: renders the title melody and both sweeps through the renderer the
// audio device uses and reads the boundaries and pitches back out of the samples; times the
// renderer; plays a sweep through the SDL device sink into a file (SDL's disk driver) and
// measures that; and, when there is a real audio device, plays the sweeps and the melody on it
// with every core kept busy and counts the underruns.

#include "console/Console.h"
#include "console/SquareWave.h"
#include "console/StreamingAudioSink.h"
#include "game/Game.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SoundTimeline.h"
#include "host/shared/SdlAudio.h"
#include "tools/WaveAnalysis.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The disk recording is analysed at this rate too, so its positions fit the timeline only if the
// device runs at it.
constexpr std::int64_t rate = 48'000;
using Program = host::SoundProgram;
using host::timelineOf;

void rising(console::Console&, game::Game& game) { game.risingSweep(); }
void falling(console::Console&, game::Game& game) { game.fallingSweep(); }

// The worst errors over the runs added, and the sum of their problems; main takes the exit status
// from these.
struct Totals {
    std::int64_t sampleError = 0;
    double boundaryError = 0;
    double frequencyError = 0;
    std::size_t problems = 0;

    // Errors combine by maximum, so one bad run is not averaged away by good ones.
    void add(const wave::Analysis& analysis)
    {
        sampleError = std::max(sampleError, analysis.largestSampleError());
        boundaryError = std::max(boundaryError, analysis.largestBoundaryError());
        frequencyError = std::max(frequencyError, analysis.largestFrequencyError());
        problems += analysis.problems.size();
        for (const std::string& problem : analysis.problems)
            std::printf("    problem: %s\n", problem.c_str());
    }
};

// Frequency errors are held as fractions and shown in percent: 0.0005 prints as 0.050000 %.
void report(const char* name, const wave::Analysis& analysis)
{
    std::printf("  %-14s %3zu tones, %3zu boundaries: largest boundary error %lld samples (%.4f before rounding),"
                " largest frequency error %.6f %%\n",
        name, analysis.tones.size(), analysis.boundaries.size(), static_cast<long long>(analysis.largestSampleError()),
        analysis.largestBoundaryError(), 100 * analysis.largestFrequencyError());
}

Totals measureRenderer()
{
    std::printf("Renderer (%lld Hz), every boundary and pitch read back from the samples:\n", static_cast<long long>(rate));
    Totals totals;
    const std::pair<const char*, Program> runs[] = { { "title melody", host::playTitleMelody }, { "rising sweep", rising }, { "falling sweep", falling } };
    for (const auto& [name, program] : runs) {
        const std::vector<console::Sound> run = timelineOf(program);
        // The rendered samples are a temporary that lasts until analyse returns; the result keeps
        // no view of them.
        const wave::Analysis analysis = wave::analyse(console::renderRun(run, rate), run, rate);
        report(name, analysis);
        totals.add(analysis);
    }
    return totals;
}

// Renders the first second of the rising sweep 200 times into one buffer and returns the mean time
// in seconds.
double renderCostOfOneSecond()
{
    const std::vector<console::Sound> run = timelineOf(rising);
    std::vector<std::int16_t> samples(rate);
    constexpr int repeats = 200;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        // A new wave each time gives every repeat the same starting state and so the same work.
        console::SquareWave wave(rate);
        wave.beginRun();
        for (const console::Sound& sound : run) {
            const std::int64_t first = console::sampleOfTick(sound.startTick, rate);
            // Sounds come in order of start, so the first one beyond the buffer ends the repeat.
            if (first >= rate)
                break;
            // A sound that runs past the second is cut to fit: from sample 47,000 to 49,000, only
            // 1,000 samples are rendered. The end is computed from the tick where the next sound
            // may start, so rounding leaves no gap or overlap between neighbours.
            const std::int64_t end = std::min(console::sampleOfTick(sound.startTick + sound.ticks, rate), rate);
            wave.render(sound, std::span(samples).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
        }
        // Tells the compiler that the buffer is read here, so it cannot drop the rendering whose
        // result nobody uses.
        asm volatile("" : : "r"(samples.data()) : "memory");
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    return spent.count() / repeats;
}

unsigned busyThreads()
{
    // hardware_concurrency may return 0 when the number is unknown; one thread is the least.
    return std::max(1u, std::thread::hardware_concurrency());
}

// A host on the real clock with nothing but the sound: the waits sleep until their deadline.
class ClockHost final : public console::Host {
public:
    explicit ClockHost(console::AudioSink& audio)
        : m_audio(audio)
    {
    }
    console::Nanoseconds now() override
    {
        // The steady clock does not jump when the system time is set, so deadlines taken from
        // now() stay valid.
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents&) override
    {
        // A deadline already past gives a negative duration, which returns at once. A wait without
        // a deadline also returns at once, and no events are ever delivered.
        if (deadline)
            std::this_thread::sleep_for(std::chrono::nanoseconds(*deadline - now()));
    }
    bool outputRedirected() const override { return true; }
    console::AudioSink& audio() override { return m_audio; }

private:
    // Not owned: the sink must outlive the host.
    console::AudioSink& m_audio;
};

// Passes the timeline on to the device and keeps a copy of it.
class Recorder final : public console::AudioSink {
public:
    explicit Recorder(console::AudioSink& device)
        : m_device(device)
    {
    }
    void beginRun(console::Nanoseconds origin) override
    {
        // The count tells measureDiskDevice whether the recorded sounds form a single timeline.
        ++runs;
        m_device.beginRun(origin);
    }
    void append(const console::Sound& sound) override
    {
        // Sounds of successive runs share one list without their origins, so the list can be
        // analysed only when there was one run.
        sounds.push_back(sound);
        m_device.append(sound);
    }
    void stop() override { m_device.stop(); }

    int runs = 0;
    std::vector<console::Sound> sounds;

private:
    console::AudioSink& m_device;
};

// Plays the programs in real time on the device behind `recorder`.
void playInRealTime(Recorder& recorder, const std::vector<Program>& programs)
{
    // The host sends sound to the recorder, which passes it to the device. Each object here refers
    // to the one before it, so the order of declaration matters.
    ClockHost host(recorder);
    console::Console console(host);
    game::Game game(console);
    console.run([&] {
        for (const Program& program : programs)
            program(console, game);
        // Keeps the run open for another 0.2 s after the last program.
        console.runtime().sleepUntil(host.now() + 200'000'000);
    });
}

// Runs `work` while one spinning thread per core competes with the game's and the device's.
void withEveryCoreBusy(const std::function<void()>& work)
{
    std::atomic<bool> busy { true };
    std::vector<std::thread> load;
    for (unsigned i = 0; i < busyThreads(); ++i)
        load.emplace_back([&] {
            // Being volatile, the counter makes each step a real memory access, so the loop stays
            // a load on the core.
            volatile std::uint64_t spin = 0;
            // Relaxed order is enough, as the flag only stops the loop and guards no other data.
            while (busy.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    work();
    busy = false;
    // The threads refer to `busy` on this stack frame, so they must have finished before the
    // function returns.
    for (std::thread& thread : load)
        thread.join();
}

// Only a StreamingAudioSink counts underruns; -1 stands for any other sink, which is not the same
// as zero.
std::int64_t underrunsOf(const console::AudioSink& sink)
{
    const auto* streaming = dynamic_cast<const console::StreamingAudioSink*>(&sink);
    return streaming ? streaming->underruns() : -1;
}

void measureDiskDevice(Totals& totals)
{
    // The process id keeps two measurements running at once from writing to the same file.
    const std::string file = "/tmp/molventarik-measure-audio-" + std::to_string(getpid()) + ".raw";
    // Both variables must be set before the sink is opened, as SDL looks at them when it starts
    // the driver. They stay set for the rest of the process.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::printf("Device sink through SDL's disk driver (real time, %u busy threads), rising sweep:\n", busyThreads());
    std::unique_ptr<console::AudioSink> sink = host::openSdlAudio();
    if (!sink) {
        std::printf("  the disk driver did not open: not measured\n");
        return;
    }
    Recorder recorder(*sink);
    withEveryCoreBusy([&] { playInRealTime(recorder, { rising }); });
    // Read while the sink still exists; the next line destroys it.
    const std::int64_t underruns = underrunsOf(*sink);
    // Destroying the sink first ends the device's writing, so the file is complete when it is
    // read.
    sink.reset();
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::remove(file.c_str());
    // Two bytes make a sample; an odd byte at the end is left out, so 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // The device also writes silence before the run starts. Dropping it puts the first sounding
    // sample at index 0, where analyse expects tick 0, so the program played must begin with a
    // tone.
    const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
    if (first == samples.end() || recorder.runs != 1) {
        std::printf("  nothing measurable was written (%d runs)\n", recorder.runs);
        return;
    }
    const std::vector<std::int16_t> run(first, samples.end());
    const wave::Analysis analysis = wave::analyse(run, recorder.sounds, rate);
    report("rising sweep", analysis);
    totals.add(analysis);
    std::printf("  underruns: %lld\n", static_cast<long long>(underruns));
}

// Prints its findings only: neither underruns nor a missing device affect the exit status.
void measureRealDevice()
{
    std::printf("Real audio device, the sweeps and the melody with every core busy:\n");
    std::unique_ptr<console::AudioSink> sink = host::openSdlAudio();
    if (!sink) {
        std::printf("  no audio device is available here: underruns on a real device not measured\n");
        return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Recorder recorder(*sink);
    // The three programs play one after another on the same console, so the recorder's counts
    // cover them all.
    withEveryCoreBusy([&] { playInRealTime(recorder, { rising, falling, host::playTitleMelody }); });
    std::printf("  driver %s, %u busy threads, %zu sounds in %d runs: underruns %lld\n", driver ? driver : "?", busyThreads(),
        recorder.sounds.size(), recorder.runs, static_cast<long long>(underrunsOf(*sink)));
}

} // namespace

int main()
{
    Totals totals = measureRenderer();
    const double cost = renderCostOfOneSecond();
    // The cost is in seconds per second of audio: 0.0002 prints as 200.0 us and 0.0200 %.
    std::printf("Render cost of one second of audio: %.1f us (%.4f %% of that second)\n", cost * 1e6, cost * 100);
    // The real device comes before the disk one, whose driver setting would otherwise apply here
    // too.
    measureRealDevice();
    measureDiskDevice(totals);
    std::printf("Largest boundary error: %lld samples (goal 0); largest frequency error: %.6f %% (goal <= 0.05 %%)\n",
        static_cast<long long>(totals.sampleError), 100 * totals.frequencyError);
    // The limit 0.0005 is the 0.05 % of the goal. Problems must be zero as well, because a
    // boundary or tone that could not be measured adds nothing to the errors. A disk driver that
    // did not open adds nothing either and does not fail the measurement.
    const bool met = totals.sampleError == 0 && totals.frequencyError <= 0.0005 && totals.problems == 0;
    return met ? 0 : 1;
}
