#include "TestConsole.h"

#include "console/SquareWave.h"
#include "game/Game.h"
#include "tools/WaveAnalysis.h"

#include <ostream>

using console::Sound;

namespace {

constexpr std::int64_t rate = 48'000;

std::vector<Sound> timelineOf(const std::function<void(TestConsole&, game::Game&)>& program)
{
    TestConsole test;
    game::Game game { test.console };
    program(test, game);
    std::vector<Sound> sounds;
    for (const host::RecordedSound& recorded : test.host.sink.sounds)
        sounds.push_back(recorded.sound);
    return sounds;
}

struct RunCase {
    const char* name;
    std::function<void(TestConsole&, game::Game&)> program;
    std::size_t tones;
};

void PrintTo(const RunCase& c, std::ostream* os)
{
    *os << c.name;
}

struct RenderedRunTest : ::testing::TestWithParam<RunCase> { };

TEST_P(RenderedRunTest, EveryBoundaryFallsOnItsSampleAndEveryToneIsAtItsPitch)
{
    const std::vector<Sound> run = timelineOf(GetParam().program);
    const std::vector<std::int16_t> samples = console::renderRun(run, rate);
    ASSERT_EQ(static_cast<std::int64_t>(samples.size()), console::sampleOfTick(run.back().startTick + run.back().ticks, rate));

    const wave::Analysis analysis = wave::analyse(samples, run, rate, console::SquareWave::defaultLevel);
    for (const std::string& problem : analysis.problems)
        ADD_FAILURE() << problem;
    ASSERT_EQ(analysis.tones.size(), GetParam().tones);
    for (const wave::Boundary& boundary : analysis.boundaries)
        EXPECT_EQ(boundary.sampleError(), 0) << "boundary at sample " << boundary.expected << " measured at " << boundary.measured;
    for (const wave::ToneFrequency& tone : analysis.tones)
        EXPECT_LE(tone.relativeError(), 0.0005) << "period " << tone.period << " measured " << tone.measured << " Hz";
    EXPECT_GE(analysis.boundaries.size(), GetParam().tones);
}

INSTANTIATE_TEST_SUITE_P(Runs, RenderedRunTest,
    ::testing::Values(
        RunCase { "titleMelody",
            [](TestConsole& test, game::Game&) {
                const std::string melody = "ccggeeccddggcegccggeeccddggc";
                test.console.play("X" + test.console.stringRef(melody));
            },
            28 },
        RunCase { "risingSweep", [](TestConsole&, game::Game& game) { game.risingSweep(); }, 113 },
        RunCase { "fallingSweep", [](TestConsole&, game::Game& game) { game.fallingSweep(); }, 113 }));

TEST(SquareWave, StaysWithinItsLevelAndRendersTheSameInPiecesAsWhole)
{
    const std::vector<Sound> run = timelineOf([](TestConsole&, game::Game& game) { game.fallingSweep(); });
    const std::vector<std::int16_t> whole = console::renderRun(run, rate);
    for (std::int16_t sample : whole)
        ASSERT_LE(std::abs(sample), console::SquareWave::defaultLevel);

    std::vector<std::int16_t> pieces(whole.size());
    console::SquareWave wave(rate);
    wave.beginRun();
    for (const Sound& sound : run) {
        auto first = static_cast<std::size_t>(console::sampleOfTick(sound.startTick, rate));
        const auto end = static_cast<std::size_t>(console::sampleOfTick(sound.startTick + sound.ticks, rate));
        for (std::size_t piece = 7; first < end; piece = piece * 3 % 1000 + 1) {
            const std::size_t count = std::min(piece, end - first);
            wave.render(sound, std::span(pieces).subspan(first, count));
            first += count;
        }
    }
    EXPECT_EQ(pieces, whole);
}

TEST(SquareWave, AToneAfterSilenceStartsAtFullLevel)
{
    const std::vector<Sound> run = { { 0, 10, 1139 }, { 10, 5, 0 }, { 15, 10, 760 } };
    const std::vector<std::int16_t> samples = console::renderRun(run, rate);
    EXPECT_EQ(samples[0], console::SquareWave::defaultLevel);
    EXPECT_EQ(samples[static_cast<std::size_t>(console::sampleOfTick(15, rate))], console::SquareWave::defaultLevel);
    EXPECT_EQ(samples[static_cast<std::size_t>(console::sampleOfTick(15, rate)) - 1], 0);
}

} // namespace
