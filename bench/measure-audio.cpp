// Measures the sound output: renders the title melody and both sweeps through the renderer the
// audio device uses and reads the boundaries and pitches back out of the samples; times the
// renderer; plays a sweep through the SDL device sink into a file (SDL's disk driver) and
// measures that; and, when there is a real audio device, plays the sweeps and the melody on it
// with every core kept busy and counts the underruns.

#include "console/Console.h"
#include "console/SquareWave.h"
#include "console/StreamingAudioSink.h"
#include "game/Game.h"
#include "host/shared/SdlAudio.h"
#include "tests/support/ScriptedHost.h"
#include "tests/support/SoundTimeline.h"
#include "tests/support/WaveAnalysis.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr std::int64_t rate = 48'000;
using Program = testsupport::SoundProgram;
// A piece that sounds, or silence for this long.
using Step = std::variant<Program, console::Nanoseconds>;
using testsupport::timelineOf;

void rising(console::Console&, game::Game& game) { game.risingSweep(); }
void falling(console::Console&, game::Game& game) { game.fallingSweep(); }

struct Totals {
    std::int64_t sampleError = 0;
    double boundaryError = 0;
    double frequencyError = 0;
    std::size_t problems = 0;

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
    const std::pair<const char*, Program> runs[] = { { "title melody", testsupport::playTitleMelody }, { "rising sweep", rising }, { "falling sweep", falling } };
    for (const auto& [name, program] : runs) {
        const std::vector<console::Sound> run = timelineOf(program);
        const wave::Analysis analysis = wave::analyse(console::renderRun(run, rate), run, rate);
        report(name, analysis);
        totals.add(analysis);
    }
    return totals;
}

double renderCostOfOneSecond()
{
    const std::vector<console::Sound> run = timelineOf(rising);
    std::vector<std::int16_t> samples(rate);
    constexpr int repeats = 200;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        console::SquareWave wave(rate);
        wave.beginRun();
        for (const console::Sound& sound : run) {
            const std::int64_t first = console::sampleOfTick(sound.startTick, rate);
            if (first >= rate)
                break;
            const std::int64_t end = std::min(console::sampleOfTick(sound.startTick + sound.ticks, rate), rate);
            wave.render(sound, std::span(samples).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
        }
        asm volatile("" : : "r"(samples.data()) : "memory");
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
    return spent.count() / repeats;
}

unsigned busyThreads()
{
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
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents&, bool) override
    {
        if (!deadline)
            return;
        std::this_thread::sleep_for(std::chrono::nanoseconds(*deadline - now()));
        const console::Nanoseconds late = now() - *deadline;
        latest = std::max(latest, late);
        if (late > 20'000'000)
            ++lateOver20ms;
    }
    console::HostAbilities abilities() const override { return { false, true, true }; }
    console::AudioSink& audio() override { return m_audio; }

    // How late the game's thread woke up from its waits: the latest, and how often by more than
    // 20 ms.
    console::Nanoseconds latest = 0;
    int lateOver20ms = 0;

private:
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
        ++runs;
        origins.push_back(origin);
        pieceOfRun.push_back(piece);
        m_device.beginRun(origin);
    }
    void append(const console::Sound& sound) override
    {
        sounds.push_back(sound);
        m_device.append(sound);
    }
    void stop() override { m_device.stop(); }
    bool stillPlaying() const override { return m_device.stillPlaying(); }

    int runs = 0;
    std::vector<console::Nanoseconds> origins; // the host time of each run's first tone call
    std::vector<console::Sound> sounds;
    std::size_t piece = 0; // which piece is playing now, counted from 0 over all the plays
    std::vector<std::size_t> pieceOfRun;

private:
    console::AudioSink& m_device;
};

// Plays the programs in real time on the device behind `recorder`, and says how late the game's
// thread woke up.
void playInRealTime(Recorder& recorder, const std::vector<Step>& steps)
{
    ClockHost host(recorder);
    console::Runtime runtime(host);
    console::Console console(runtime);
    game::Game game(console);
    console.run([&] {
        for (const Step& step : steps) {
            if (const console::Nanoseconds* silence = std::get_if<console::Nanoseconds>(&step))
                runtime.sleepUntil(runtime.now() + *silence);
            else
                std::get<Program>(step)(console, game);
        }
        runtime.sleepUntil(host.now() + 500'000'000);
    });
    std::printf("  the game's thread woke up at most %.1f ms late, %d times more than 20 ms late\n", static_cast<double>(host.latest) / 1e6,
        host.lateOver20ms);
}

// Runs `work` while one spinning thread per core competes with the game's and the device's.
void withEveryCoreBusy(const std::function<void()>& work)
{
    std::atomic<bool> busy { true };
    std::vector<std::thread> load;
    for (unsigned i = 0; i < busyThreads(); ++i)
        load.emplace_back([&] {
            volatile std::uint64_t spin = 0;
            while (busy.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
    work();
    busy = false;
    for (std::thread& thread : load)
        thread.join();
}

std::int64_t underrunsOf(const console::AudioSink& sink)
{
    const auto* streaming = dynamic_cast<const console::StreamingAudioSink*>(&sink);
    return streaming ? streaming->underruns() : -1;
}

void measureDiskDevice(Totals& totals)
{
    const std::string file = "/tmp/molventarik-measure-audio-" + std::to_string(getpid()) + ".raw";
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
    const std::int64_t underruns = underrunsOf(*sink);
    sink.reset();
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::remove(file.c_str());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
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
    withEveryCoreBusy([&] { playInRealTime(recorder, { rising, falling, testsupport::playTitleMelody }); });
    std::printf("  driver %s, %u busy threads, %zu sounds in %d runs: underruns %lld\n", driver ? driver : "?", busyThreads(),
        recorder.sounds.size(), recorder.runs, static_cast<long long>(underrunsOf(*sink)));
}

// A recording of a sound server's monitor by parec, with the time at which each piece of it
// arrived.
class MonitorRecording {
public:
    explicit MonitorRecording(const std::string& source)
    {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        const std::string device = "--device=" + source;
        const char* argv[] = { "parec", device.c_str(), "--format=s16le", "--rate=48000", "--channels=1", "--raw",
            "--latency-msec=5", nullptr };
        if (posix_spawnp(&m_pid, "parec", &actions, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        m_fd = pipeEnds[0];
        m_reader = std::thread([this] { read(); });
    }
    ~MonitorRecording() { finish(); }
    MonitorRecording(const MonitorRecording&) = delete;
    MonitorRecording& operator=(const MonitorRecording&) = delete;

    bool started() const { return m_pid > 0; }
    void finish()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    const std::vector<std::int16_t>& samples() const { return m_samples; }
    // When sample `index` was at the server, on the clock that the pieces of the last second
    // before `until` keep: each piece arrived after its last sample was there, so the earliest
    // any of them allows is the latest sample 0 can have been. The first half second is left
    // out, while parec's buffers still hand over what waited in them, and so is all before that
    // last second, because the server's clock drifts from the host's.
    console::Nanoseconds timeOf(std::size_t index, console::Nanoseconds until) const
    {
        console::Nanoseconds start = std::numeric_limits<console::Nanoseconds>::max();
        for (const Arrival& arrival : m_arrivals)
            if (arrival.time > std::max(m_arrivals.front().time + 500'000'000, until - 1'000'000'000) && arrival.time < until)
                start = std::min(start, arrival.time - static_cast<console::Nanoseconds>(arrival.samples) * 1'000'000'000 / rate);
        return start + static_cast<console::Nanoseconds>(index) * 1'000'000'000 / rate;
    }

private:
    void read()
    {
        std::vector<char> bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.insert(bytes.end(), buffer, buffer + got);
            m_arrivals.push_back({ steadyNow(), bytes.size() / 2 });
        }
        m_samples.resize(bytes.size() / 2);
        std::memcpy(m_samples.data(), bytes.data(), m_samples.size() * 2);
    }
    static console::Nanoseconds steadyNow()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    std::vector<std::int16_t> m_samples;
    struct Arrival {
        console::Nanoseconds time;
        std::size_t samples; // in all, with this piece
    };
    std::vector<Arrival> m_arrivals;
};

// Silent stretches where the timeline has none: no sample of a tone is exactly zero, so each is a
// place where the server ran out of samples and played silence. Samples that came late after
// such a gap shift everything after it, so this counts the gaps, not the samples that differ.
std::size_t unexpectedSilences(std::span<const std::int16_t> heard, std::span<const console::Sound> run)
{
    std::size_t silences = 0;
    for (std::size_t n = 0; n < heard.size(); ++n)
        if (heard[n] == 0 && (n == 0 || heard[n - 1] != 0))
            ++silences;
    std::size_t expected = 0;
    for (std::size_t i = 0; i < run.size(); ++i)
        if (run[i].period == 0 && (i == 0 || run[i - 1].period != 0))
            ++expected;
    return silences > expected ? silences - expected : 0;
}

// The processors' time so far, all of it and the part that the machine's hypervisor gave to
// others (steal), in the kernel's ticks: in a virtual machine whose processors are shared, no
// priority inside it keeps a thread from waiting that long.
struct ProcessorTime {
    unsigned long long all = 0;
    unsigned long long stolen = 0;
};

ProcessorTime processorTime()
{
    std::ifstream stat("/proc/stat");
    std::string cpu;
    ProcessorTime time;
    stat >> cpu;
    for (int field = 0; field < 8 && stat; ++field) {
        unsigned long long ticks = 0;
        stat >> ticks;
        time.all += ticks;
        if (field == 7)
            time.stolen = ticks;
    }
    return time;
}

// Silence for longer than the device stays open without a sound: the next piece reopens it,
// as every sound after a guess does in the game.
constexpr console::Nanoseconds pauseUntilTheDeviceCloses = 1'500'000'000;
// A short silence: the next piece finds the device open and running, as the title melody does.
constexpr console::Nanoseconds pauseWithTheDeviceOpen = 300'000'000;

// Where a run ends in the recording: after its last sound, before a silence longer than any
// inside a piece (the melody's rests are 63 ms) or the end of the recording.
std::vector<std::int16_t>::const_iterator endOfRun(std::vector<std::int16_t>::const_iterator first, std::vector<std::int16_t>::const_iterator end)
{
    constexpr std::ptrdiff_t longestRest = rate / 5;
    auto last = first;
    for (auto n = first; n < end && n - last < longestRest; ++n)
        if (*n != 0)
            last = n + 1;
    return last;
}

std::size_t audibleLength(const std::vector<std::int16_t>& samples)
{
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](std::int16_t s) { return s != 0; });
    return static_cast<std::size_t>(samples.rend() - last);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The sweeps and the melody through SDL's PulseAudio driver (or the one SDL_AUDIODRIVER names,
// to compare: PipeWire's own) into the server that PULSE_SERVER names
// (bench/measure-sound-server.sh starts one with a null sink and keeps every core busy
// meanwhile), `plays` times over, recorded from the sink's monitor. Each piece is a run of its
// own: the first of a play finds the device running, the other two reopen it. A dropout is what
// the player hears of a server that ran dry or of a sound that came late: a silence inside a
// sound, a sound shortened, a piece that began afresh partway.
void measureSoundServer(Totals& totals, const std::string& monitor, int plays)
{
    std::printf("Sound server, the sweeps and the melody %d times over, recorded from %s:\n", plays, monitor.c_str());
    setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    MonitorRecording recording(monitor);
    if (!recording.started()) {
        std::printf("  parec did not start: not measured\n");
        return;
    }
    // A source that has just started hands its first samples over a second late.
    std::this_thread::sleep_for(std::chrono::milliseconds(2'000));
    std::unique_ptr<console::AudioSink> sink = host::openSdlAudio();
    if (!sink) {
        std::printf("  SDL could not open the server: not measured\n");
        return;
    }
    Recorder recorder(*sink);
    const std::vector<std::pair<const char*, Program>> pieces { { "rising sweep", rising }, { "title melody", testsupport::playTitleMelody },
        { "falling sweep", falling } };
    std::vector<Step> programs;
    for (int play = 0; play < plays; ++play)
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            programs.emplace_back(piece == 0 ? pauseWithTheDeviceOpen : pauseUntilTheDeviceCloses);
            programs.emplace_back([&recorder, &played = pieces[piece], count = programs.size() / 2](console::Console& console, game::Game& game) {
                recorder.piece = count;
                played.second(console, game);
            });
        }
    const ProcessorTime before = processorTime();
    playInRealTime(recorder, programs);
    const ProcessorTime after = processorTime();
    if (after.all > before.all)
        std::printf("  processor time taken by the hypervisor for other machines (steal) meanwhile: %.1f %%\n",
            100.0 * static_cast<double>(after.stolen - before.stolen) / static_cast<double>(after.all - before.all));
    const std::int64_t sinkUnderruns = underrunsOf(*sink);
    sink.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    recording.finish();

    // Each piece where it begins in the recording: at the first sound after the one before. A
    // piece that the game began afresh partway is one dropout, whatever its parts sound like.
    const std::vector<std::int16_t>& samples = recording.samples();
    std::vector<std::vector<console::Sound>> runs;
    for (const console::Sound& sound : recorder.sounds) {
        if (sound.startTick == 0)
            runs.emplace_back();
        runs.back().push_back(sound);
    }
    const std::size_t planned = pieces.size() * static_cast<std::size_t>(plays);
    const std::size_t begunAfresh = runs.size() > planned ? runs.size() - planned : 0;
    std::size_t silences = 0;
    std::size_t shortened = 0;
    std::size_t exact = 0;
    std::size_t heardRuns = 0;
    std::int64_t runError = 0;
    auto position = samples.cbegin();
    std::vector<double> running;
    std::vector<double> reopened;
    for (std::size_t index = 0; index < runs.size() && index < recorder.pieceOfRun.size();) {
        const std::size_t played = recorder.pieceOfRun[index];
        std::size_t parts = 1;
        while (index + parts < recorder.pieceOfRun.size() && recorder.pieceOfRun[index + parts] == played)
            ++parts;
        const std::vector<console::Sound>& run = runs[index];
        const std::size_t play = played / pieces.size() + 1;
        const char* piece = pieces[played % pieces.size()].first;
        const auto first = std::find_if(position, samples.cend(), [](std::int16_t s) { return s != 0; });
        const std::vector<std::int16_t> expected = console::renderRun(run, rate);
        if (samples.cend() - first < static_cast<std::ptrdiff_t>(expected.size())) {
            std::printf("  the recording ends before the sound does: %zu runs of %zu heard\n", index, runs.size());
            shortened += 1;
            totals.problems += 1;
            break;
        }
        const auto last = endOfRun(first, samples.cend());
        const console::Nanoseconds origin = recorder.origins[index];
        const double delay = static_cast<double>(recording.timeOf(static_cast<std::size_t>(first - samples.begin()), origin) - origin) / 1e6;
        // A piece found before its own tone call was matched to the wrong place, after
        // dropouts had moved everything: it says nothing about the delay.
        if (delay >= 0)
            (played % pieces.size() == 0 ? running : reopened).push_back(delay);
        index += parts;
        position = last;
        ++heardRuns;
        if (parts > 1) {
            std::printf("  play %zu, %s, at %.2f s of the recording: begun afresh %zu times\n", play, piece,
                static_cast<double>(first - samples.begin()) / rate, parts - 1);
            continue;
        }
        const std::size_t audible = audibleLength(expected);
        const std::size_t gaps = unexpectedSilences({ first, last }, run) + wave::holdsIn({ first, last }, expected);
        silences += gaps;
        const bool cut = static_cast<std::size_t>(last - first) < audible;
        if (cut)
            ++shortened;
        if (static_cast<std::size_t>(last - first) == audible
            && std::equal(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(audible), first))
            ++exact;
        const wave::Analysis analysis = wave::analyse({ first, first + static_cast<std::ptrdiff_t>(expected.size()) }, run, rate);
        // A dropout moves what follows it: the timeline's own exactness is read where none was.
        if (gaps == 0 && !cut)
            runError = std::max(runError, analysis.largestSampleError());
        if (gaps > 0 || analysis.largestSampleError() > 0 || !analysis.problems.empty()) {
            std::printf("  play %zu, %s, at %.2f s of the recording: %zu silences or holds inside a sound\n", play, piece,
                static_cast<double>(first - samples.begin()) / rate, gaps);
            report(piece, analysis);
        }
        totals.add(analysis);
    }
    std::printf("  %zu sounds in %zu runs (%zu planned), %zu pieces found in the recording, %zu of them sample for sample as rendered\n",
        recorder.sounds.size(), runs.size(), planned, heardRuns, exact);
    std::printf("  in the recording: %zu silences or holds inside a sound, %zu runs shortened; pieces begun afresh partway: %zu;"
                " late sounds at the device: %lld\n",
        silences, shortened, begunAfresh, static_cast<long long>(sinkUnderruns));
    std::printf("  sound server dropouts in %d plays: %zu (goal 0)\n", plays, silences + shortened + begunAfresh);
    std::printf("  largest boundary error inside a run without a dropout: %lld samples (goal 0)\n", static_cast<long long>(runError));
    if (running.empty() && reopened.empty())
        return;
    const auto largest = [](const std::vector<double>& delays) { return delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end()); };
    std::printf("  delay from a run's first tone call to its first sample at the server: %.1f ms at most with the device running"
                " (goal <= 150 ms), %.1f ms reopened (goal <= 250 ms); median %.0f ms running, %.0f ms reopened\n",
        largest(running), largest(reopened), median(running), median(reopened));
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--sound-server") {
        Totals totals;
        measureSoundServer(totals, argv[2], argc == 4 ? std::atoi(argv[3]) : 20);
        std::printf("Sound server: largest boundary error %lld samples (goal 0)\n", static_cast<long long>(totals.sampleError));
        return totals.sampleError == 0 && totals.problems == 0 ? 0 : 1;
    }

    Totals totals = measureRenderer();
    const double cost = renderCostOfOneSecond();
    std::printf("Render cost of one second of audio: %.1f us (%.4f %% of that second)\n", cost * 1e6, cost * 100);
    measureRealDevice();
    measureDiskDevice(totals);
    std::printf("Largest boundary error: %lld samples (goal 0); largest frequency error: %.6f %% (goal <= 0.05 %%)\n",
        static_cast<long long>(totals.sampleError), 100 * totals.frequencyError);
    const bool met = totals.sampleError == 0 && totals.frequencyError <= 0.0005 && totals.problems == 0;
    return met ? 0 : 1;
}
