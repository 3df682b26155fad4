#include "tests/support/TestConsole.h"

#include "console/SquareWave.h"
#include "console/StreamingAudioSink.h"
#include "game/Game.h"
#include "tests/support/SoundTimeline.h"

#include <ostream>

using console::Nanoseconds;
using console::Sound;
using console::timeOfTick;
using Event = console::InputEvent;

namespace {

constexpr std::int64_t rate = 48'000;
constexpr std::int64_t lead = rate / 20;
constexpr std::size_t callbackSamples = 960;
constexpr Nanoseconds millisecond = 1'000'000;

std::int64_t samplesAt(Nanoseconds time)
{
    return time / 1000 * rate / 1'000'000;
}

// Hands every run on to a streaming sink and keeps it.
class RunRecorder final : public console::AudioSink {
public:
    console::StreamingAudioSink device { rate, lead };
    std::vector<std::vector<Sound>> runs;
    std::vector<Nanoseconds> origins;

    void beginRun(Nanoseconds origin) override
    {
        runs.emplace_back();
        origins.push_back(origin);
        device.beginRun(origin);
    }
    void append(const Sound& sound) override
    {
        runs.back().push_back(sound);
        device.append(sound);
    }
    void stop() override { device.stop(); }
};

// The scripted host with its sound going to a streaming sink that a device pulls, callback by
// callback, as the virtual clock runs.
class PulledDeviceHost final : public console::Host {
public:
    testsupport::ScriptedHost scripted;
    RunRecorder audioOut;
    std::vector<std::int16_t> heard;

    void pullUntil(Nanoseconds time)
    {
        std::vector<std::int16_t> buffer(callbackSamples);
        while (static_cast<std::int64_t>(heard.size() + callbackSamples) <= samplesAt(time)) {
            audioOut.device.fill(buffer);
            heard.insert(heard.end(), buffer.begin(), buffer.end());
        }
    }

    void enterGraphicsMode() override { scripted.enterGraphicsMode(); }
    void present(const console::Screen& screen) override { scripted.present(screen); }
    void restoreDisplay() override { scripted.restoreDisplay(); }
    Nanoseconds now() override { return scripted.now(); }
    console::TimeOfDay timeOfDay() override { return scripted.timeOfDay(); }
    void pollEvents(console::HostEvents& events) override { scripted.pollEvents(events); }
    void waitForEvents(std::optional<Nanoseconds> deadline, console::HostEvents& events, bool forInput) override
    {
        scripted.waitForEvents(deadline, events, forInput);
        pullUntil(scripted.now());
    }
    console::HostAbilities abilities() const override { return scripted.abilities(); }
    console::InputRead readInput() override { return scripted.readInput(); }
    void beep() override { scripted.beep(); }
    console::AudioSink& audio() override { return audioOut; }
};

using Program = void (*)(console::Console&, game::Game&);

void risingSweep(console::Console&, game::Game& game) { game.risingSweep(); }

struct PauseCase {
    const char* name;
    Program program;
    std::size_t pausedBefore; // the sound whose wait the pause holds up
    Nanoseconds length;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

struct Played {
    std::vector<std::vector<Sound>> runs;
    std::vector<Nanoseconds> origins;
    std::vector<std::int16_t> heard;
    std::int64_t underruns = 0;
};

// Plays the program with the pause key pressed at `pauseAt` and a key ending the pause `length`
// later, then lets the device play on for a second before the program ends (which stops the
// sound).
Played play(Program program, std::optional<Nanoseconds> pauseAt, Nanoseconds length)
{
    PulledDeviceHost host;
    console::Runtime runtime(host);
    console::Console console(runtime);
    game::Game game(console);
    if (pauseAt) {
        host.scripted.pressAt(*pauseAt, Event::pauseRequest());
        host.scripted.pressAt(*pauseAt + length, Event::character('9'));
    }
    console.run([&] {
        program(console, game);
        runtime.sleepUntil(host.now() + 1'000 * millisecond);
    });
    return { host.audioOut.runs, host.audioOut.origins, std::move(host.heard), host.audioOut.device.underruns() };
}

std::vector<Sound> sounds(const std::vector<std::vector<Sound>>& runs)
{
    std::vector<Sound> all;
    for (const auto& run : runs)
        all.insert(all.end(), run.begin(), run.end());
    return all;
}

bool sameLengthsAndPitches(const std::vector<Sound>& a, const std::vector<Sound>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const Sound& x, const Sound& y) { return x.ticks == y.ticks && x.period == y.period; });
}

struct SoundAfterAPauseTest : ::testing::TestWithParam<PauseCase> { };

// The pause begins just as the wait for the next sound ends, so that the whole pause falls
// after the sound before it: a pause of 0.05 s already outlasts it.
TEST_P(SoundAfterAPauseTest, EverySoundIsWholeAndTheOneAfterThePauseStartsAFreshRunAtOnce)
{
    const PauseCase& c = GetParam();
    const Played unpaused = play(c.program, std::nullopt, 0);
    ASSERT_EQ(unpaused.runs.size(), 1u);
    const Sound& held = unpaused.runs[0][c.pausedBefore];
    const Nanoseconds pauseAt = timeOfTick(held.startTick - 1);
    const Played paused = play(c.program, pauseAt, c.length);

    EXPECT_TRUE(sameLengthsAndPitches(sounds(paused.runs), unpaused.runs[0]));
    EXPECT_EQ(paused.underruns, 0);
    // A pause shorter than the device's lead may end while the device still plays the sound
    // before: then the next one follows it there without a gap.
    const bool outlastsTheLead = c.length > 100 * millisecond;
    if (outlastsTheLead || paused.runs.size() > 1) {
        ASSERT_EQ(paused.runs.size(), 2u);
        EXPECT_EQ(paused.runs[0].size(), c.pausedBefore);
        EXPECT_EQ(paused.origins[1], pauseAt + c.length);
    }

    // The device's stream is each run rendered whole, silence around them, and the second run
    // begins the lead after the pause ended.
    std::int64_t position = 0;
    for (std::size_t r = 0; r < paused.runs.size(); ++r) {
        const std::vector<std::int16_t> expected = console::renderRun(paused.runs[r], rate);
        const auto start = std::find_if(paused.heard.begin() + position, paused.heard.end(), [](std::int16_t s) { return s != 0; });
        ASSERT_NE(start, paused.heard.end()) << "run " << r;
        const auto first = start - paused.heard.begin();
        ASSERT_LE(first + static_cast<std::ptrdiff_t>(expected.size()), static_cast<std::ptrdiff_t>(paused.heard.size()));
        const auto differs = std::mismatch(expected.begin(), expected.end(), start);
        EXPECT_EQ(differs.first - expected.begin(), static_cast<std::ptrdiff_t>(expected.size()))
            << "run " << r << " is not heard in full";
        if (r == 1) {
            EXPECT_GT(first, samplesAt(pauseAt + c.length) + lead - static_cast<std::int64_t>(callbackSamples));
            EXPECT_LE(first, samplesAt(pauseAt + c.length) + lead);
        }
        position = first + static_cast<std::ptrdiff_t>(expected.size());
    }
    EXPECT_TRUE(std::all_of(paused.heard.begin() + position, paused.heard.end(), [](std::int16_t s) { return s == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Table, SoundAfterAPauseTest,
    ::testing::Values(
        PauseCase { "sweep50ms", risingSweep, 49, 50 * millisecond },
        PauseCase { "sweep200ms", risingSweep, 49, 200 * millisecond }, // before 685 Hz
        PauseCase { "sweep600ms", risingSweep, 49, 600 * millisecond },
        PauseCase { "sweep2s", risingSweep, 49, 2'000 * millisecond },
        PauseCase { "melody50ms", testsupport::playTitleMelody, 20, 50 * millisecond }, // before note 11, g
        PauseCase { "melody200ms", testsupport::playTitleMelody, 20, 200 * millisecond },
        PauseCase { "melody600ms", testsupport::playTitleMelody, 20, 600 * millisecond },
        PauseCase { "melody2s", testsupport::playTitleMelody, 20, 2'000 * millisecond }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
