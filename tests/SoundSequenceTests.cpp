#include "tests/support/TestConsole.h"

#include "console/SoundSequence.h"
#include "tests/support/CaseNames.h"

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>

using console::ErrorKind;
using console::Sound;
using console::timeOfTick;

namespace {

struct ToneTest : ::testing::Test {
    // Has to be declared before the two references below: they bind to objects inside it, and
    // members are initialized in order of declaration.
    TestConsole test;
    console::Console& console = test.console;
    std::vector<testsupport::RecordedSound>& recorded = test.host.sink.sounds;
};

TEST_F(ToneTest, FirstToneBeginsAtOnceAndToneReturnsWithoutWaitingForIt)
{
    // Moves the clock off zero, so that an origin taken from the clock differs from one that was
    // merely left at zero.
    test.host.advance(5'000'000);
    console.tone(440, 0.44f);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].sound, (Sound { 0, 15, 2711 }));
    EXPECT_EQ(recorded[0].runOrigin, 5'000'000);
    EXPECT_EQ(test.host.now(), 5'000'000);
    EXPECT_EQ(test.host.sink.runs, 1);
}

TEST_F(ToneTest, NextToneWaitsUntilTheOneBeforeHasOneTickLeftAndFollowsWithoutGap)
{
    console.tone(1000, 1.0f);
    console.tone(440, 0.44f);
    // A duration of 1.0 is 33 ticks, so this wait ends at tick 32. The second tone fills ticks 33
    // to 48, and the third call therefore returns at 47. Frequency 0 is queued like any tone, with
    // period 0 and its full length.
    EXPECT_EQ(test.host.now(), timeOfTick(32));
    console.tone(0, 1.0f);
    EXPECT_EQ(test.host.now(), timeOfTick(33 + 15 - 1));
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1].sound, (Sound { 33, 15, 2711 }));
    EXPECT_EQ(recorded[2].sound, (Sound { 48, 33, 0 }));
    EXPECT_EQ(test.host.sink.runs, 1);
}

TEST_F(ToneTest, ToneAfterSilenceStartsANewRunAtOnce)
{
    console.tone(440, 0.44f);
    // The tone of 15 ticks is over exactly at tick 15, so the next one has nothing to follow: its
    // start tick is 0 again and the new origin carries the time.
    test.host.advance(timeOfTick(15));
    console.tone(1000, 1.0f);
    EXPECT_EQ(test.host.now(), timeOfTick(15));
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1].sound, (Sound { 0, 33, 1193 }));
    EXPECT_EQ(recorded[1].runOrigin, timeOfTick(15));
    EXPECT_EQ(test.host.sink.runs, 2);
}

struct ToneCase {
    std::int16_t frequency;
    float duration;
    std::int32_t ticks; // 0: nothing sounds
    std::int32_t period;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type.
void PrintTo(const ToneCase& c, std::ostream* os)
{
    *os << "tone(" << c.frequency << ", " << c.duration << ")";
}

// ToneTest already derives from the plain test class, so the parameter comes in through the
// separate interface instead of TestWithParam.
struct ToneLengthTest : ToneTest, ::testing::WithParamInterface<ToneCase> { };

TEST_P(ToneLengthTest, SoundsForItsTicksAtItsPeriod)
{
    const ToneCase& c = GetParam();
    console.tone(c.frequency, c.duration);
    // A length that rounds to nothing must not reach the sink at all, not even as a sound of zero
    // ticks.
    if (c.ticks == 0) {
        EXPECT_TRUE(recorded.empty());
        return;
    }
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].sound, (Sound { 0, c.ticks, c.period }));
}

// The expected ticks come from two roundings. The duration times 22 goes to the nearest whole
// unit, halves to the even one; one and a half ticks per unit are then cut to a whole number. So
// 0.475 gives 10.45, 10 units and 15 ticks, while 0.48 gives 10.56, 11 units and 16 ticks. A
// duration of 2978 would come to 98,274 ticks and is held at 65,535.
INSTANTIATE_TEST_SUITE_P(Tones, ToneLengthTest,
    ::testing::Values(
        ToneCase { 440, 0.44f, 15, 2711 },
        ToneCase { 475, 0.475f, 15, 2511 },
        ToneCase { 480, 0.48f, 16, 2485 },
        ToneCase { 745, 0.745f, 24, 1601 },
        ToneCase { 750, 0.75f, 24, 1590 }, // 16.5 units round to 16
        ToneCase { 755, 0.755f, 25, 1580 },
        ToneCase { 1000, 1.0f, 33, 1193 },
        ToneCase { 440, 0.25f, 9, 2711 }, // 5.5 units round to 6
        ToneCase { 37, 1.0f, 33, 32248 },
        ToneCase { 32767, 1.0f, 33, 36 },
        ToneCase { 0, 1.0f, 33, 0 }, // silence of the same length
        ToneCase { 440, 1.0f / 22, 1, 2711 },
        ToneCase { 440, 0.02f, 0, 0 }, // under half a unit: nothing
        ToneCase { 440, 100.0f, 3300, 2711 },
        ToneCase { 440, 2978.0f, 65535, 2711 },
        ToneCase { 440, 65534.5f, 65535, 2711 }),
    testsupport::CasePrinted());

struct BadToneCase {
    std::int16_t frequency;
    float duration;
};

void PrintTo(const BadToneCase& c, std::ostream* os)
{
    *os << "tone(" << c.frequency << ", " << c.duration << ")";
}

struct BadToneTest : ToneTest, ::testing::WithParamInterface<BadToneCase> { };

TEST_P(BadToneTest, IsAnIllegalFunctionCallAndSoundsNothing)
{
    // A tone is already sounding, so the test can see that the bad call neither cuts it off nor
    // waits for it: a valid second tone would have moved the clock to tick 32.
    console.tone(440, 1.0f);
    const BadToneCase& c = GetParam();
    EXPECT_EQ(failureOf(test, [&] { console.tone(c.frequency, c.duration); }), ErrorKind::IllegalFunctionCall);
    EXPECT_EQ(recorded.size(), 1u);
    // Only the end of the program stops the sound; the bad call itself left it alone.
    EXPECT_EQ(test.host.sink.stops, 1);
    EXPECT_EQ(test.host.now(), 0);
}

// Apart from 0, the lowest frequency that sounds is 37, which the table of good tones holds. A
// zero duration does not excuse a bad frequency. The upper limit applies to the rounded duration,
// so 65534.5 still passes there and 65535.5 fails here. NaN compares false with everything, so a
// range check has to be phrased to reject it.
INSTANTIATE_TEST_SUITE_P(Tones, BadToneTest,
    ::testing::Values(
        BadToneCase { 36, 1.0f },
        BadToneCase { 1, 1.0f },
        BadToneCase { -1, 1.0f },
        BadToneCase { -32768, 1.0f },
        BadToneCase { 36, 0.0f },
        BadToneCase { 440, -0.5f },
        BadToneCase { 440, 65535.5f }, // rounds to 65,536
        BadToneCase { 440, 65536.0f },
        BadToneCase { 440, 1e30f },
        BadToneCase { 440, std::numeric_limits<float>::infinity() },
        BadToneCase { 440, std::numeric_limits<float>::quiet_NaN() }),
    testsupport::CaseNumbered());

// A host whose every sleep wakes up late, as on a loaded machine.
class LateWakingHost final : public console::Host {
public:
    explicit LateWakingHost(console::Nanoseconds lateness)
        : m_lateness(lateness)
    {
    }
    testsupport::RecordingAudioSink sink;

    console::Nanoseconds now() override { return m_now; }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents&, bool) override
    {
        m_now = *deadline + m_lateness;
    }
    console::AudioSink& audio() override { return sink; }

private:
    console::Nanoseconds m_lateness;
    console::Nanoseconds m_now = 0;
};

TEST(ToneOnALateHost, TonesRequestedWhileOthersSoundFollowThemExactlyHoweverLateTheWaitEnds)
{
    // The second tone is queued at tick 37 for a start at 33, the third at tick 70 for a start at
    // 66. Start ticks have to come from the end of the tone before, not from the clock, or gaps of
    // several ticks would appear.
    LateWakingHost host(timeOfTick(5));
    console::Runtime runtime(host);
    console::Console console(runtime);
    console.tone(440, 1.0f);
    console.tone(445, 1.0f);
    console.tone(450, 1.0f);
    ASSERT_EQ(host.sink.sounds.size(), 3u);
    EXPECT_EQ(host.sink.runs, 1);
    EXPECT_EQ(host.sink.sounds[1].sound.startTick, 33);
    EXPECT_EQ(host.sink.sounds[2].sound.startTick, 66);
}

// A late host whose audio output plays behind the sequence's clock, or in step with it.
class LateHostWithOutput final : public console::Host {
public:
    LateHostWithOutput(console::Nanoseconds lateness, bool outputBehind)
        : m_lateness(lateness)
        , m_output(outputBehind)
    {
    }
    struct Output final : console::AudioSink {
        explicit Output(bool playsBehind)
            : behind(playsBehind)
        {
        }
        testsupport::RecordingAudioSink recorded;
        bool behind;
        void beginRun(console::Nanoseconds origin) override { recorded.beginRun(origin); }
        void append(const Sound& sound) override { recorded.append(sound); }
        void stop() override { recorded.stop(); }
        // A fixed answer, so that a case can vary what the output reports independently of how
        // late the host wakes.
        bool stillPlaying() const override { return behind; }
    };

    console::Nanoseconds now() override { return m_now; }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents&, bool) override
    {
        m_now = *deadline + m_lateness;
    }
    console::AudioSink& audio() override { return m_output; }
    const testsupport::RecordingAudioSink& recorded() const { return m_output.recorded; }

private:
    console::Nanoseconds m_lateness;
    console::Nanoseconds m_now = 0;
    Output m_output;
};

struct LateWaitCase {
    const char* name;
    console::Nanoseconds lateness;
    bool outputBehind;
    int runs; // of three tones
    friend void PrintTo(const LateWaitCase& c, std::ostream* os) { *os << c.name; }
};

struct LateWaitTest : ::testing::TestWithParam<LateWaitCase> { };

// A wait that ends a little late, or while the output still plays the tone before, follows on;
// one that ends long after that tone was heard starts a new run, so that its tone is not placed
// where the output has already been.
TEST_P(LateWaitTest, FollowsOnWhileTheToneBeforeIsStillHeardAndStartsAfreshAfter)
{
    const LateWaitCase& c = GetParam();
    LateHostWithOutput host(c.lateness, c.outputBehind);
    console::Runtime runtime(host);
    console::Console console(runtime);
    console.tone(440, 1.0f);
    console.tone(445, 1.0f);
    console.tone(450, 1.0f);
    ASSERT_EQ(host.recorded().sounds.size(), 3u);
    EXPECT_EQ(host.recorded().runs, c.runs);
    for (const testsupport::RecordedSound& recorded : host.recorded().sounds)
        EXPECT_EQ(recorded.sound.ticks, 33);
    // With a run for each tone, the last origin is the moment the last wait ended; appending the
    // tone does not move the clock.
    if (c.runs == 3) {
        EXPECT_EQ(host.recorded().sounds[2].runOrigin, host.now());
    }
}

// The two cases of 50 ms differ only in what the output reports: in step, each tone needs a run of
// its own; behind, all three share one. Five ticks are few enough to follow on even when the
// output is in step.
INSTANTIATE_TEST_SUITE_P(Table, LateWaitTest,
    ::testing::Values(
        LateWaitCase { "lateFiveTicks", timeOfTick(5), false, 1 },
        LateWaitCase { "late50msOutputInStep", 50'000'000, false, 3 },
        LateWaitCase { "late50msOutputBehind", 50'000'000, true, 1 },
        LateWaitCase { "late400msOutputInStep", 400'000'000, false, 3 }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(ToneTest, ZeroDurationStopsAllSoundAtOnceAndTheNextToneBeginsAtOnce)
{
    // A duration of 10.0 is 330 ticks. The second call returns at tick 329 with its own tone still
    // queued behind the first, so the zero duration has both a sounding and a waiting tone to
    // drop.
    console.tone(440, 10.0f);
    console.tone(1000, 10.0f);
    const auto before = test.host.now();
    console.tone(1000, 0.0f);
    EXPECT_EQ(test.host.sink.stops, 1);
    EXPECT_EQ(test.host.now(), before);
    console.tone(440, 0.44f);
    EXPECT_EQ(test.host.now(), before);
    EXPECT_EQ(test.host.sink.runs, 2);
    EXPECT_EQ(recorded.back().sound, (Sound { 0, 15, 2711 }));
}

TEST_F(ToneTest, PlayedNotesFollowAToneThatStillSounds)
{
    console.tone(440, 0.44f);
    console.play("c");
    ASSERT_EQ(recorded.size(), 3u);
    // The note starts at tick 15, where the tone ends, and its 262 ticks of sound are followed by
    // 37 of silence, which is a sound of its own with period 0.
    EXPECT_EQ(recorded[1].sound, (Sound { 15, 262, 1139 }));
    EXPECT_EQ(recorded[2].sound, (Sound { 277, 37, 0 }));
    EXPECT_EQ(test.host.sink.runs, 1);
    EXPECT_EQ(test.host.now(), timeOfTick(15 + 262 + 37 - 1));
}

TEST_F(ToneTest, EndingTheProgramStopsSoundAtOnce)
{
    EXPECT_EQ(test.run([&] { console.tone(440, 10.0f); }), 0);
    EXPECT_EQ(test.host.sink.stops, 1);
}

TEST_F(ToneTest, TheBreakDuringTheWaitForATimeEndsTheProgramAndTheSound)
{
    test.host.setOutputRedirected(true);
    // Tones are queued at ticks 0, 32, 65 and 98, so the break at 100 falls into the wait of the
    // fifth call, which then never queues its tone.
    test.host.pressAt(timeOfTick(100), console::InputEvent::breakRequest());
    const int status = test.run([&] {
        for (int i = 0; i < 100; ++i)
            console.tone(440, 1.0f);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test.host.sink.stops, 1);
    EXPECT_EQ(recorded.size(), 4u); // the fourth was queued at tick 98, the fifth would be at 131
    EXPECT_EQ(test.host.now(), timeOfTick(100));
}

} // namespace
