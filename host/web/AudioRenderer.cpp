// The audio worklet's side of the sound: the console's streaming sink and square-wave renderer,
// compiled to a WebAssembly module of their own. The worklet hands on the sounds that the game
// sends it and takes one block of samples each time the browser asks for one.

#include "console/StreamingAudioSink.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// More than any render quantum a browser asks for at once.
constexpr std::size_t largestBlock = 4096;

std::unique_ptr<console::StreamingAudioSink> sink;
std::array<std::int16_t, largestBlock> block {};

} // namespace

#define MOLVENTARIK_EXPORT(name) extern "C" __attribute__((export_name(#name)))

MOLVENTARIK_EXPORT(open) void open(double sampleRate, double leadSamples)
{
    sink = std::make_unique<console::StreamingAudioSink>(static_cast<std::int64_t>(sampleRate),
        static_cast<std::int64_t>(leadSamples));
}

MOLVENTARIK_EXPORT(begin_run) void beginRun() { sink->beginRun(0); }

MOLVENTARIK_EXPORT(append) void append(double startTick, std::int32_t ticks, std::int32_t period)
{
    sink->append({ static_cast<std::int64_t>(startTick), ticks, period });
}

MOLVENTARIK_EXPORT(stop) void stop() { sink->stop(); }

// The next `count` samples (at most 4096); their address.
MOLVENTARIK_EXPORT(fill) const std::int16_t* fill(std::int32_t count)
{
    const auto samples = std::span(block).first(std::min(static_cast<std::size_t>(count), largestBlock));
    sink->fill(samples);
    return block.data();
}

// Whether a second of silence has been handed out with nothing queued since.
MOLVENTARIK_EXPORT(idle) std::int32_t idle()
{
    return sink->idle() ? 1 : 0;
}

MOLVENTARIK_EXPORT(underruns) double underruns() { return static_cast<double>(sink->underruns()); }
