#pragma once

#include "console/AudioSink.h"
#include "console/SpscQueue.h"
#include "console/SquareWave.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

namespace console {

// The sound sequence as an audio device pulls it: the game's thread appends to the timeline,
// the device's thread takes samples from it. The device plays each run a fixed lead behind the
// sequence's own clock, so that every sound is queued well before its first sample is due; each
// boundary falls on the sample computed from its tick, so nothing drifts within a run.
//
// An underrun is a sound that reaches the device after its first sample was due (or that found
// the queue full): it is played in full from where the device is, later than it should have
// been, and the rest of its run follows it.
class StreamingAudioSink : public AudioSink {
public:
    // A device that has played `idleSamples` of silence with nothing queued since is idle.
    StreamingAudioSink(std::int64_t sampleRate, std::int64_t leadSamples, std::int64_t idleSamples = 48'000);
    ~StreamingAudioSink() override = default;

    // The game's side.
    void beginRun(Nanoseconds origin) final;
    void append(const Sound& sound) final;
    void stop() final;
    // Until the device has handed out the end of the last sound. A sound appended while the
    // device is filling past that end comes a little late, and is played whole just after.
    bool stillPlaying() const final;

    // The device's side: the next samples, silence where nothing sounds. Never blocks and never
    // allocates.
    void fill(std::span<std::int16_t> out);

    std::int64_t underruns() const { return m_underruns.load(std::memory_order_relaxed); }
    // The samples handed out so far, from any thread.
    std::int64_t devicePosition() const { return m_devicePosition.load(std::memory_order_acquire); }
    std::int64_t sampleRate() const { return m_wave.sampleRate(); }

    // The device's side, for a device that could not be heard: what is queued is dropped, as a
    // device that had played it would have, and what is appended after it follows from where
    // the device is.
    void dropQueued();

    // Whether the device has been idle since its last fill and nothing was queued after that:
    // it may stop pulling until the next run is queued. From any thread.
    bool idle() const;

protected:
    // On the game's thread, once the start of a new run is queued: a device that stopped
    // pulling while it was idle starts again.
    virtual void runQueued() { }
    // The sample the device would be handing out at host time `time` if it handed them out one
    // at a time as they are played; a run begins the lead after it. A device hands them out a
    // whole callback at once, so without a clock to tell how far into that callback's time the
    // host is, this is the end of what was handed out last: the latest the device can be at.
    virtual std::int64_t positionAt(Nanoseconds) const { return devicePosition(); }

private:
    struct Command {
        enum class Kind : std::uint8_t { BeginRun, Sound, Stop };
        Kind kind = Kind::Sound;
        std::int64_t runStart = 0; // the device sample of the run's tick 0
        Sound sound;
    };

    void push(const Command& command);
    std::optional<Command> nextCommand();
    bool toneFollows();
    void dropIfStopped();
    bool takeNextSound(std::int64_t position);
    std::int64_t sampleOf(std::int64_t tick) const;
    void countUnderrun() { m_underruns.fetch_add(1, std::memory_order_relaxed); }

    static constexpr std::uint64_t notIdle = ~std::uint64_t { 0 };

    const std::int64_t m_lead;
    const std::int64_t m_idleAfter;
    SpscQueue<Command, 256> m_queue;
    std::atomic<std::uint64_t> m_pushes { 0 };
    std::atomic<std::uint64_t> m_idleAt { notIdle }; // the pushes seen when the device fell idle
    std::atomic<std::int64_t> m_devicePosition { 0 };
    std::atomic<std::uint32_t> m_stopsRequested { 0 };
    std::atomic<std::int64_t> m_underruns { 0 };

    // The game's thread only.
    std::int64_t m_queuedRunStart = 0;
    std::int64_t m_queuedEnd = 0;

    // The device's thread only.
    SquareWave m_wave;
    std::int64_t m_position = 0;
    std::int64_t m_runStart = 0;
    std::optional<Command> m_ahead; // taken from the queue to see what follows, not yet acted on
    Sound m_sound;
    bool m_playing = false;
    std::int64_t m_silentSamples = 0; // at the end of what was handed out, with nothing to play
    std::uint32_t m_stopsSeen = 0;
};

} // namespace console
