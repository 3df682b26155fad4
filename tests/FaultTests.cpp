// What the game does not control: a redirected input of arbitrary bytes, and an audio device
// that cannot be opened or goes away while the game plays.

#include "tests/support/GameTestSupport.h"

#include "console/StreamingAudioSink.h"
#include "host/shared/SdlAudio.h"

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using console::Nanoseconds;

constexpr Nanoseconds second = 1'000'000'000;

// ---- Random bytes as redirected input ------------------------------------------------------

struct StreamRun {
    int exitStatus = -1;
    std::string screenText; // row by row
    std::string joinedRows; // the rows run together, as texts wrap across them

    bool shows(const std::string& text) const { return joinedRows.find(text) != std::string::npos; }
};

// The whole game with `bytes` as its standard input. The title and instructions still wait for
// the keyboard: each of those waits gets a Shift.
StreamRun playWithInput(const std::string& bytes)
{
    TestConsole test;
    game::Game game(test.console);
    test.host.redirectInput(bytes);
    for (int i = 0; i < 100; ++i)
        test.host.pressModifier();
    StreamRun run;
    run.exitStatus = test.run([&] { game.run(); });
    for (int row = 1; row <= console::textRows; ++row) {
        run.screenText += test.row(row) + "\n";
        run.joinedRows += test.row(row);
    }
    EXPECT_TRUE(test.host.displayRestored);
    return run;
}

std::string randomBytes(unsigned seed, std::size_t longest, bool withCtrlC)
{
    std::mt19937 random(seed);
    std::string bytes(random() % (longest + 1), '\0');
    for (char& byte : bytes) {
        do
            byte = static_cast<char>(random() & 0xFF);
        while (!withCtrlC && byte == '\x03');
    }
    return bytes;
}

// A Ctrl+C byte breaks the line it is typed into; without one the stream runs out while a line
// is read.
void expectBreakOrEndOfInput(const std::string& bytes)
{
    const StreamRun run = playWithInput(bytes);
    if (bytes.find('\x03') != std::string::npos) {
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_TRUE(run.shows("*Break*")) << run.screenText;
    } else {
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(run.shows("Input past end of file in line 1 of module MOLVEN")) << run.screenText;
    }
}

// Short streams, so that about a third of them hold no Ctrl+C.
TEST(RandomInputTest, StreamsOfEveryByteEndWithTheBreakOrWithInputPastEndOfFile)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectBreakOrEndOfInput(randomBytes(seed, 600, true));
    }
}

// Long streams with no Ctrl+C go through many rejected lines and whatever lines happen to be
// numbers.
TEST(RandomInputTest, LongStreamsWithoutCtrlCEndWithInputPastEndOfFile)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        expectBreakOrEndOfInput(randomBytes(1000 + seed, 20'000, false));
    }
}

// ---- The audio device ---------------------------------------------------------------------

struct Environment {
    explicit Environment(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value, 1);
    }
    ~Environment()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(AudioDeviceTest, ADeviceThatCannotBeOpenedGivesNoSinkAndPrintsNothing)
{
    const Environment driver("SDL_AUDIODRIVER", "molventarik-no-such-driver");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto sink = host::openSdlAudio();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(sink, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

// The scripted host with a streaming sink in place of the recording one, pulled as a device
// pulls it while the virtual clock runs, until the device goes away: from then on nothing
// takes its samples and its queue fills up.
class VanishingDeviceHost final : public testsupport::ScriptedHost {
public:
    static constexpr std::int64_t rate = 48'000;
    static constexpr std::size_t callbackSamples = 960;

    explicit VanishingDeviceHost(Nanoseconds vanishesAt)
        : m_vanishesAt(vanishesAt)
    {
    }

    console::StreamingAudioSink device { rate, rate / 20 };

    void waitForEvents(std::optional<Nanoseconds> deadline, console::HostEvents& events, bool forInput) override
    {
        ScriptedHost::waitForEvents(deadline, events, forInput);
        pullUntil(std::min(now(), m_vanishesAt));
    }
    console::AudioSink& audio() override { return device; }

private:
    void pullUntil(Nanoseconds time)
    {
        const std::int64_t due = time / 1000 * rate / 1'000'000;
        std::vector<std::int16_t> buffer(callbackSamples);
        while (m_pulled + static_cast<std::int64_t>(callbackSamples) <= due) {
            device.fill(buffer);
            m_pulled += static_cast<std::int64_t>(callbackSamples);
        }
    }

    Nanoseconds m_vanishesAt;
    std::int64_t m_pulled = 0;
};

struct GameRecord {
    int exitStatus = -1;
    std::vector<Nanoseconds> keyWaits;
    console::Screen::Pixels pixels {};
    std::int64_t underruns = 0;
};

// Two lost games: title, instructions, five wrong guesses and the falling sweep, "1", the
// instructions again, five more wrong guesses and the sweep, then "2". The melody and the two
// sweeps are more sounds than the streaming sink's queue holds.
GameRecord playLostGame(const std::optional<Nanoseconds>& deviceVanishesAt)
{
    testsupport::ScriptedHost plain;
    std::optional<VanishingDeviceHost> device;
    testsupport::ScriptedHost& scripted = deviceVanishesAt ? device.emplace(*deviceVanishesAt) : plain;
    console::Runtime runtime(scripted);
    console::Console console(runtime);
    game::Game game(console);
    scripted.setTimeOfDay({ 12, 0, 0, 0 });
    scripted.pressModifier();
    scripted.pressModifier();
    for (int guess = 0; guess < 5; ++guess)
        scripted.type("0\r");
    scripted.type("1\r");
    scripted.pressModifier();
    for (int guess = 0; guess < 5; ++guess)
        scripted.type("0\r");
    scripted.type("2\r");

    GameRecord record;
    record.exitStatus = console.run([&] { game.run(); });
    record.keyWaits = scripted.waits;
    record.pixels = console.screen().pixels();
    if (device)
        record.underruns = device->device.underruns();
    return record;
}

struct VanishCase {
    const char* name;
    Nanoseconds at;
    bool queueFills; // the sounds queued after the device went are more than its queue holds
    friend void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }
};

// The simulated device itself: one that stays takes every sound in time.
TEST(AudioDeviceTest, ADeviceThatStaysHasNoUnderrun)
{
    const GameRecord record = playLostGame(1000 * second);
    EXPECT_EQ(record.exitStatus, 0);
    EXPECT_EQ(record.underruns, 0);
}

class VanishingDeviceTest : public ::testing::TestWithParam<VanishCase> { };

// The sound sequence keeps its own time, so the game waits exactly as long with or without a
// device to hear it.
TEST_P(VanishingDeviceTest, TheGameGoesOnWithTheSamePacing)
{
    const GameRecord heard = playLostGame(std::nullopt);
    const GameRecord vanished = playLostGame(GetParam().at);
    EXPECT_EQ(vanished.exitStatus, 0);
    EXPECT_EQ(heard.exitStatus, 0);
    EXPECT_EQ(vanished.keyWaits, heard.keyWaits);
    EXPECT_EQ(vanished.pixels, heard.pixels);
    if (GetParam().queueFills) {
        EXPECT_GT(vanished.underruns, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, VanishingDeviceTest,
    ::testing::Values(
        VanishCase { "never", 1000 * second, false },
        VanishCase { "beforeTheFirstSound", 0, true },
        VanishCase { "duringTheMelody", 5 * second, true },
        VanishCase { "duringTheFirstSweep", 16 * second, false }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
