#include "tests/support/TestConsole.h"

#include "console/StreamingAudioSink.h"

#include <algorithm>

using console::Sound;
using console::sampleOfTick;

namespace {

// Lead and callback are in samples: at 48,000 a second they are 50 ms and 20 ms, so a run begun
// before the first callback becomes audible halfway through the third (2,400 / 960 = 2.5).
constexpr std::int64_t rate = 48'000;
constexpr std::int64_t lead = 2'400;
constexpr std::size_t callback = 960;

// The device's side: callbacks of a fixed size, their samples kept in one stream.
struct Device {
    console::StreamingAudioSink sink { rate, lead };
    std::vector<std::int16_t> heard;

    void callbacks(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Filled with ones, not zeros: a sample the sink left unwritten would otherwise pass
            // for silence.
            std::vector<std::int16_t> buffer(callback, 1);
            sink.fill(buffer);
            heard.insert(heard.end(), buffer.begin(), buffer.end());
        }
    }
    std::int64_t position() const { return static_cast<std::int64_t>(heard.size()); }
    // The stretch must lie within what was handed out, first + count being at most position(), so
    // enough callbacks have to run before a test asks for it.
    std::vector<std::int16_t> heardFrom(std::int64_t first, std::size_t count) const
    {
        return { heard.begin() + first, heard.begin() + first + static_cast<std::ptrdiff_t>(count) };
    }
};

// Start tick and length in ticks come first; each sound starts on the tick where the one before it
// ends, as in 15 + 15 = 30.
const std::vector<Sound> sweepStart = { { 0, 15, 2711 }, { 15, 15, 2681 }, { 30, 15, 2651 }, { 45, 0, 0 } };

TEST(StreamingAudioSink, PlaysARunTheLeadBehindItsStartSampleForSample)
{
    Device device;
    // Three callbacks with nothing queued put the device at 2,880, so the run is due at 2,880 +
    // 2,400 = 5,280, in the middle of a callback.
    device.callbacks(3);
    const std::int64_t start = device.position() + lead;
    const std::vector<Sound> run(sweepStart.begin(), sweepStart.begin() + 3);
    device.sink.beginRun(0);
    for (const Sound& sound : run)
        device.sink.append(sound);
    device.callbacks(10);

    const std::vector<std::int16_t> expected = console::renderRun(run, rate);
    EXPECT_EQ(device.heardFrom(0, static_cast<std::size_t>(start)), std::vector<std::int16_t>(static_cast<std::size_t>(start), 0));
    EXPECT_EQ(device.heardFrom(start, expected.size()), expected);
    const std::int64_t end = start + static_cast<std::int64_t>(expected.size());
    EXPECT_EQ(device.heardFrom(end, 500), std::vector<std::int16_t>(500, 0));
    EXPECT_EQ(device.sink.underruns(), 0);
}

TEST(StreamingAudioSink, SoundsQueuedOneAtATimeAheadOfTheDevicePlayGaplessly)
{
    Device device;
    device.sink.beginRun(0);
    std::vector<Sound> run;
    // The sounds arrive with the device at 0, 960 and 1,920, while the first one ends only at
    // 2,400 + 1,235 = 3,635, so each can join the one before. Comparing with a single rendering of
    // all three would reveal a gap or a restarted wave at a seam.
    for (const Sound& sound : { sweepStart[0], sweepStart[1], sweepStart[2] }) {
        device.sink.append(sound);
        run.push_back(sound);
        device.callbacks(1);
    }
    device.callbacks(5);
    EXPECT_EQ(device.heardFrom(lead, console::renderRun(run, rate).size()), console::renderRun(run, rate));
    EXPECT_EQ(device.sink.underruns(), 0);
}

// The device got past the end of the first tone before the second was queued: the second
// starts afresh where the device is, and is heard in full.
TEST(StreamingAudioSink, ALateSoundIsAnUnderrunAndIsHeardInFullFromWhereTheDeviceIs)
{
    Device device;
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]);
    device.callbacks(4); // past the first tone's end at lead + 1235
    device.sink.append(sweepStart[1]);
    device.callbacks(3);
    EXPECT_EQ(device.sink.underruns(), 1);
    const std::vector<std::int16_t> first = console::renderRun({ sweepStart.begin(), 1 }, rate);
    EXPECT_EQ(device.heardFrom(lead, first.size()), first);
    const std::int64_t firstEnd = lead + static_cast<std::int64_t>(first.size());
    // The device stands at 4 × 960 = 3,840, which is 205 samples past the first tone's end at
    // 3,635; those 205 must be silent.
    const std::int64_t resumed = 4 * static_cast<std::int64_t>(callback);
    EXPECT_EQ(device.heardFrom(firstEnd, static_cast<std::size_t>(resumed - firstEnd)),
        std::vector<std::int16_t>(static_cast<std::size_t>(resumed - firstEnd), 0));
    // A silent sound takes the first tone's place, so the second keeps its start tick 15 but has
    // no tone before it to carry on from. The silence is then cut off up to sampleOfTick(15).
    const std::vector<Sound> afterSilence = { { 0, 15, 0 }, sweepStart[1] };
    const std::vector<std::int16_t> rendered = console::renderRun(afterSilence, rate);
    const std::vector<std::int16_t> second(rendered.begin() + sampleOfTick(15, rate), rendered.end());
    EXPECT_EQ(device.heardFrom(resumed, second.size()), second);
    EXPECT_EQ(device.heardFrom(resumed + static_cast<std::int64_t>(second.size()), 200), std::vector<std::int16_t>(200, 0));
}

// The device plays behind the sequence: a sound appended until it has handed out the end of
// the last one still follows that one without a gap.
TEST(StreamingAudioSink, StillPlaysTheLastSoundUntilTheDeviceHasHandedOutItsEnd)
{
    Device device;
    EXPECT_FALSE(device.sink.stillPlaying());
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]); // ends at lead + 1235
    // Three callbacks reach 2,880, short of the end at 3,635; the fourth reaches 3,840 and passes
    // it.
    device.callbacks(3);
    EXPECT_TRUE(device.sink.stillPlaying());
    device.callbacks(1);
    EXPECT_FALSE(device.sink.stillPlaying());
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]);
    // No callback comes between append and stop, so stop alone has to end the playing.
    device.sink.stop();
    EXPECT_FALSE(device.sink.stillPlaying());
}

TEST(StreamingAudioSink, StopDropsWhatWasQueuedButNotWhatComesAfterIt)
{
    Device device;
    device.sink.beginRun(0);
    // Begins at 2,400 and is still sounding at 3,840, so that stop cuts it in the middle.
    device.sink.append({ 0, 5000, 1193 });
    device.callbacks(4);
    EXPECT_NE(device.heard.back(), 0);
    device.sink.stop();
    // The new run is placed from the device's position, 3,840 + 2,400 = 6,240, and not behind the
    // end of the 5,000 ticks that stop dropped.
    const std::int64_t restart = device.position() + lead;
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]);
    device.callbacks(6);
    const std::int64_t stoppedAt = 4 * callback;
    EXPECT_EQ(device.heardFrom(stoppedAt, static_cast<std::size_t>(restart - stoppedAt)),
        std::vector<std::int16_t>(static_cast<std::size_t>(restart - stoppedAt), 0));
    const std::vector<std::int16_t> expected = console::renderRun({ sweepStart.begin(), 1 }, rate);
    EXPECT_EQ(device.heardFrom(restart, expected.size()), expected);
    EXPECT_EQ(device.sink.underruns(), 0);
}

TEST(StreamingAudioSink, ARunStartedWhileTheDeviceStillPlaysThePreviousOneFollowsIt)
{
    Device device;
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]);
    // Both runs begin with the device at 0, so the lead alone would put both at 2,400; the second
    // has to move to the first one's end at 3,635.
    device.sink.beginRun(0);
    device.sink.append(sweepStart[0]);
    device.callbacks(6);
    const std::vector<std::int16_t> tone = console::renderRun({ sweepStart.begin(), 1 }, rate);
    EXPECT_EQ(device.heardFrom(lead, tone.size()), tone);
    EXPECT_EQ(device.heardFrom(lead + static_cast<std::int64_t>(tone.size()), tone.size()), tone);
}


// A device that knows how far into its last callback's time the host is begins a run the lead
// after that point, not the lead after the end of what it has handed out, and still never
// before that end.
class ClockedSink final : public console::StreamingAudioSink {
public:
    ClockedSink()
        : StreamingAudioSink(rate, lead)
    {
    }
    std::int64_t standsAt = 0;
    // Mutable because positionAt is const. The -1 differs from the time the test passes, so a
    // beginRun that never asked would be noticed.
    mutable console::Nanoseconds askedAbout = -1;

private:
    std::int64_t positionAt(console::Nanoseconds time) const override
    {
        askedAbout = time;
        return standsAt;
    }
};

TEST(StreamingAudioSink, ARunBeginsTheLeadAfterWhereTheDeviceSaysItStands)
{
    struct Case {
        std::int64_t standsAt;
        std::int64_t runStart;
    };
    const std::int64_t handedOut = 3 * callback;
    // With 2,880 samples handed out, the first case stands at 2,180 and starts at 2,180 + 2,400 =
    // 4,580. The second stands at 470, where the lead ends at 2,870, ten samples inside what is
    // already handed out, so the start moves up to 2,880.
    for (const Case& c : { Case { handedOut - 700, handedOut - 700 + lead }, Case { handedOut - lead - 10, handedOut } }) {
        ClockedSink sink;
        std::vector<std::int16_t> heard(handedOut, 1);
        sink.fill(heard);
        sink.standsAt = c.standsAt;
        sink.beginRun(123'456'789);
        EXPECT_EQ(sink.askedAbout, 123'456'789);
        sink.append(sweepStart[0]);
        std::vector<std::int16_t> more(5 * callback, 1);
        sink.fill(more);
        heard.insert(heard.end(), more.begin(), more.end());
        // Searches from the very first sample, so sound before the run's start fails the test as
        // well as a run that starts late.
        const auto first = std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; });
        EXPECT_EQ(first - heard.begin(), c.runStart) << "standing at " << c.standsAt;
        EXPECT_EQ(sink.underruns(), 0);
    }
}

} // namespace
