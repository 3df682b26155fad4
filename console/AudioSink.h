#pragma once

#include "console/SoundTick.h"

#include <cstdint>

namespace console {

// One sound of the sequence: a square wave with a period of `period` base-clock cycles, or
// silence when `period` is 0, lasting `ticks` sound ticks from tick `startTick` of its run.
struct Sound {
    std::int64_t startTick = 0;
    std::int32_t ticks = 0;
    std::int32_t period = 0;
    friend constexpr bool operator==(const Sound&, const Sound&) = default;
};

// Where the sound sequence is heard. The console decides what sounds and when, in ticks; a sink
// only renders that timeline. A run starts from silence; its sounds follow each other without
// gaps.
class AudioSink {
public:
    virtual ~AudioSink() = default;

    // A new run begins from silence: its tick 0 is the host time `origin`.
    virtual void beginRun(Nanoseconds origin) = 0;
    // The next sound of the current run, starting exactly where the one before it ends.
    virtual void append(const Sound& sound) = 0;
    // Silence at once; whatever was still to come is dropped.
    virtual void stop() = 0;

    // Whether the output is still playing the last sound appended, which it may do some time
    // after the sequence's clock says that sound is over: a sound appended now still follows
    // it without a gap. A sink that plays in step with that clock says no.
    virtual bool stillPlaying() const { return false; }
};

// A sink for hosts without an audio device: the sequence keeps its pacing and nothing is heard.
class SilentAudioSink final : public AudioSink {
public:
    void beginRun(Nanoseconds) override { }
    void append(const Sound&) override { }
    void stop() override { }
};

} // namespace console
