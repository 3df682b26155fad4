#include "tests/support/TestConsole.h"

#include "console/SquareWave.h"
#include "game/Game.h"
#include "tests/support/CaseNames.h"
#include "tests/support/SoundTimeline.h"
#include "tests/support/WaveAnalysis.h"

#include <ostream>

using console::Sound;

namespace {

constexpr std::int64_t rate = 48'000;

using testsupport::timelineOf;

// The tick is 2048 cycles of the 1,193,182 Hz clock, about 1.716 ms: where each tick begins is
// pinned here, so that a renderer and its tests cannot drift together.
TEST(SoundTick, BeginsOnTheSampleAndTimeThatTheClockGives)
{
    EXPECT_EQ(console::sampleOfTick(1, 48'000), 82);
    EXPECT_EQ(console::sampleOfTick(18, 48'000), 1'482);
    EXPECT_EQ(console::sampleOfTick(8'372, 48'000), 689'753);
    EXPECT_EQ(console::sampleOfTick(8'372, 44'100), 633'710);
    EXPECT_EQ(console::sampleOfTick(1'000'000'000, 48'000), 82'388'101'731); // no overflow on a long run
    EXPECT_EQ(console::timeOfTick(1), 1'716'418);
    EXPECT_EQ(console::timeOfTick(1'000), 1'716'418'786);
}

struct RunCase {
    const char* name;
    testsupport::SoundProgram program;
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
    // The length follows from the end tick of the last sound, converted once. Adding up lengths
    // rounded sound by sound could drift away from it.
    ASSERT_EQ(static_cast<std::int64_t>(samples.size()), console::sampleOfTick(run.back().startTick + run.back().ticks, rate));

    const wave::Analysis analysis = wave::analyse(samples, run, rate);
    for (const std::string& problem : analysis.problems)
        ADD_FAILURE() << problem;
    ASSERT_EQ(analysis.tones.size(), GetParam().tones);
    // Boundaries must match to the sample, while pitch may be off by 0.05 percent, which is 0.22
    // Hz at 440 Hz.
    for (const wave::Boundary& boundary : analysis.boundaries)
        EXPECT_EQ(boundary.sampleError(), 0) << "boundary at sample " << boundary.expected << " measured at " << boundary.measured;
    for (const wave::ToneFrequency& tone : analysis.tones)
        EXPECT_LE(tone.relativeError(), 0.0005) << "period " << tone.period << " measured " << tone.measured << " Hz";
    EXPECT_GE(analysis.boundaries.size(), GetParam().tones);
}

INSTANTIATE_TEST_SUITE_P(Runs, RenderedRunTest,
    ::testing::Values(
        RunCase { "titleMelody", testsupport::playTitleMelody, 28 },
        RunCase { "risingSweep", [](console::Console&, game::Game& game) { game.risingSweep(); }, 113 },
        RunCase { "fallingSweep", [](console::Console&, game::Game& game) { game.fallingSweep(); }, 113 }),
    testsupport::CaseNamed());

TEST(SquareWave, StaysWithinItsLevelAndRendersTheSameInPiecesAsWhole)
{
    const std::vector<Sound> run = timelineOf([](console::Console&, game::Game& game) { game.fallingSweep(); });
    const std::vector<std::int16_t> whole = console::renderRun(run, rate);
    for (std::int16_t sample : whole)
        ASSERT_LE(std::abs(sample), console::SquareWave::defaultLevel);

    std::vector<std::int16_t> pieces(whole.size());
    console::SquareWave wave(rate);
    // One object renders all the pieces, and the run is begun only once: beginning it again
    // between pieces would break the continuity that this test checks.
    wave.beginRun();
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Sound& sound = run[i];
        // False only for the last sound of the run; a silence that comes next counts as following
        // too.
        const bool toneFollows = i + 1 < run.size();
        auto first = static_cast<std::size_t>(console::sampleOfTick(sound.startTick, rate));
        const auto end = static_cast<std::size_t>(console::sampleOfTick(sound.startTick + sound.ticks, rate));
        // Piece lengths run 7, 22, 67, 202, 607, 822 and so on, starting over with each sound. The
        // added 1 keeps a piece from being empty, which would stall the loop, and the last one is
        // cut at the end of the sound so that no call crosses a boundary.
        for (std::size_t piece = 7; first < end; piece = piece * 3 % 1000 + 1) {
            const std::size_t count = std::min(piece, end - first);
            wave.render(sound, std::span(pieces).subspan(first, count), toneFollows);
            first += count;
        }
    }
    EXPECT_EQ(pieces, whole);
}

// A note that starts or ends at silence swells in and dies away within a third of a
// millisecond: no step at either end, and still at full strength at once.
TEST(SquareWave, EveryNoteOfTheMelodyStartsAndEndsAtSilenceWithoutAStep)
{
    const std::vector<Sound> run = timelineOf(testsupport::playTitleMelody);
    const std::vector<std::int16_t> samples = console::renderRun(run, rate);
    // Before the run and after it there is silence.
    const auto at = [&](std::int64_t n) {
        // Positions outside the run read as silence, so the first and the last note need no
        // special case below.
        if (n < 0 || n >= static_cast<std::int64_t>(samples.size()))
            return 0;
        return std::abs(static_cast<int>(samples[static_cast<std::size_t>(n)]));
    };
    // One percent of the level is the largest first or last sample that still counts as no step.
    const int step = console::SquareWave::defaultLevel / 100;
    for (const Sound& sound : run) {
        if (sound.period == 0)
            continue;
        const std::int64_t first = console::sampleOfTick(sound.startTick, rate);
        const std::int64_t end = console::sampleOfTick(sound.startTick + sound.ticks, rate);
        EXPECT_EQ(at(first - 1), 0);
        EXPECT_LE(at(first), step) << "the note at sample " << first << " starts with a step";
        EXPECT_LE(at(end - 1), step) << "the note ending at sample " << end << " ends with a step";
        EXPECT_EQ(at(end), 0);
        int loudest = 0;
        // Looks at the first millisecond, 48 samples. A square wave whose fundamental has the
        // amplitude of the level, as the spectrum test expects, is flat at pi/4 of it, about
        // 0.785, so three quarters lies just under full strength.
        for (std::int64_t n = first; n < first + rate / 1000; ++n)
            loudest = std::max(loudest, at(n));
        EXPECT_GE(loudest, console::SquareWave::defaultLevel * 3 / 4) << "the note at sample " << first;
    }
}

// The amplitude of the component of `frequency` hertz in the samples, through a Blackman-Harris
// window, whose leakage from the other components is far below what is looked for.
double amplitudeAt(std::span<const std::int16_t> samples, double frequency)
{
    constexpr double pi = 3.14159265358979323846;
    double re = 0, im = 0, weights = 0;
    const auto count = static_cast<double>(samples.size());
    // Correlates the weighted samples with a cosine and a sine, so the phase of the component does
    // not matter and the frequency need not fit the window a whole number of times.
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double x = 2 * pi * static_cast<double>(n) / count;
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        const double angle = 2 * pi * frequency * static_cast<double>(n) / rate;
        re += w * samples[n] * std::cos(angle);
        im -= w * samples[n] * std::sin(angle);
        weights += w;
    }
    // Dividing by the sum of the weights undoes the loss through the window. The factor 2 is there
    // because a real sine splits evenly between its positive and negative frequency; a sine of
    // amplitude 1000 thus gives about 1000.
    return 2 * std::hypot(re, im) / weights;
}

struct SpectrumCase {
    std::int16_t frequency;
    friend void PrintTo(const SpectrumCase& c, std::ostream* os) { *os << "tone(" << c.frequency << ")"; }
};

struct SpectrumTest : ::testing::TestWithParam<SpectrumCase> { };

// Each odd partial of the square wave that lies below half the sample rate is there; each one
// above it is nowhere, not even folded back to where it would land, and a tone that has none
// below is silence of its length.
TEST_P(SpectrumTest, HoldsOnlyThePartialsBelowHalfTheSampleRate)
{
    const std::int32_t period = console::periodOf(GetParam().frequency);
    // Taken from the whole-numbered period, not from the requested frequency, because the tone
    // sounds at the former: 10000 becomes period 119, about 10,027 Hz.
    const double fundamental = static_cast<double>(console::baseClockHz) / period;
    const std::vector<Sound> run = { { 0, 600, period } };
    const std::vector<std::int16_t> samples = console::renderRun(run, rate);
    // Stays clear of the swell at both ends, which would smear the spectrum. The tone has to be
    // long enough to render at least 8192 samples, or the offset would wrap below zero.
    const std::span<const std::int16_t> middle = std::span(samples).subspan(samples.size() / 2 - 4096, 8192);
    const double half = static_cast<double>(rate) / 2;
    const double floor = console::SquareWave::defaultLevel * 1e-4; // 80 dB down
    if (fundamental >= half) {
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; }));
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(console::sampleOfTick(600, rate)));
    }
    // Only odd partials are visited, as a square wave has no even ones, up to six times half the
    // rate, 144 kHz.
    for (int k = 1; k * fundamental < 6 * half; k += 2) {
        const double partial = k * fundamental;
        // Finds where a partial would land if it were sampled without filtering: the spectrum
        // repeats every 48 kHz and is mirrored at 24 kHz. The third partial of the 10,027 Hz tone,
        // near 30,081 Hz, would be heard at about 17,919 Hz.
        double heardAt = std::fmod(partial, 2 * half);
        if (heardAt > half)
            heardAt = 2 * half - heardAt;
        const double amplitude = amplitudeAt(middle, heardAt);
        // Partial k should have 1/k of the level, within 2 percent. Between 0.8 and 1.0 of half
        // the rate nothing is checked, which leaves the renderer room to fade partials out.
        if (partial < 0.8 * half) {
            EXPECT_NEAR(amplitude, console::SquareWave::defaultLevel / k, console::SquareWave::defaultLevel / k / 50.0) << "partial " << k;
        } else if (partial >= half) {
            EXPECT_LT(amplitude, floor) << "partial " << k << " (" << partial << " Hz) folded back to " << heardAt << " Hz";
        }
    }
}

// The first two tones have their fundamental above 24 kHz and take the branch for silence; 25000
// is only just above, at period 47 and about 25.4 kHz.
INSTANTIATE_TEST_SUITE_P(Tones, SpectrumTest,
    ::testing::Values(SpectrumCase { 32767 }, SpectrumCase { 25000 }, SpectrumCase { 10000 }, SpectrumCase { 5000 },
        SpectrumCase { 1568 }, SpectrumCase { 440 }),
    testsupport::CasePrinted());

// A hold: the wave stuck at one level for a while, as a sound server that ran dry plays it.
// The recording's scanner finds each, and none in the run as rendered or cut short.
struct HoldCase {
    const char* name;
    std::vector<std::pair<std::size_t, std::size_t>> held; // first sample, length
    std::size_t expected;
};

void PrintTo(const HoldCase& c, std::ostream* os)
{
    *os << c.name;
}

struct HoldTest : ::testing::TestWithParam<HoldCase> { };

TEST_P(HoldTest, EveryHoldInTheHeardRunIsFound)
{
    const std::vector<Sound> run = { { 0, 100, 1139 }, { 100, 100, 760 } };
    const std::vector<std::int16_t> rendered = console::renderRun(run, rate);
    std::vector<std::int16_t> heard = rendered;
    for (const auto& [first, length] : GetParam().held)
        std::fill_n(heard.begin() + static_cast<std::ptrdiff_t>(first), length, heard[first]);
    EXPECT_EQ(wave::holdsIn(heard, rendered), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Holds, HoldTest,
    testing::Values(HoldCase { "none", {}, 0 }, HoldCase { "oneOf2Milliseconds", { { 3000, 96 } }, 1 },
        HoldCase { "twoInDifferentTones", { { 1000, 161 }, { 12000, 83 } }, 2 }),
    testsupport::CaseNamed());

} // namespace
