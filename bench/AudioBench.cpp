/*
 * Times the making of sound samples in two ways: a whole second rendered straight through
 * SquareWave, and one buffer at a time through StreamingAudioSink. Both get their tones from
 * risingSweep, which runs the game's sweep on a scripted host before the timed loop starts, so the
 * game's own work is not counted.
 */
#include "console/Console.h"
#include "console/SquareWave.h"
#include "console/StreamingAudioSink.h"
#include "game/Game.h"
#include "tests/support/ScriptedHost.h"

#include <benchmark/benchmark.h>

namespace {

constexpr std::int64_t rate = 48'000;

std::vector<console::Sound> risingSweep()
{
    testsupport::ScriptedHost host;
    console::Runtime runtime(host);
    console::Console console(runtime);
    game::Game game(console);
    game.risingSweep();
    std::vector<console::Sound> sounds;
    for (const testsupport::RecordedSound& recorded : host.sink.sounds)
        sounds.push_back(recorded.sound);
    return sounds;
}

// One second of the rising sweep: 48,000 samples across some 25 tones.
void renderOneSecondOfAudio(benchmark::State& state)
{
    const std::vector<console::Sound> run = risingSweep();
    std::vector<std::int16_t> samples(rate);
    for (auto _ : state) {
        console::SquareWave wave(rate);
        wave.beginRun();
        for (const console::Sound& sound : run) {
            const auto first = console::sampleOfTick(sound.startTick, rate);
            if (first >= rate)
                break;
            // A tone that runs past the second is cut to fit the buffer: one from sample 47,000 to
            // 49,000 renders 1,000 samples.
            const auto end = std::min(console::sampleOfTick(sound.startTick + sound.ticks, rate), rate);
            wave.render(sound, std::span(samples).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first)));
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.SetItemsProcessed(state.iterations() * rate);
}
BENCHMARK(renderOneSecondOfAudio)->Unit(benchmark::kMicrosecond);

// One device callback of 960 samples in the middle of a sweep: what the audio thread spends.
void fillOneCallback(benchmark::State& state)
{
    const std::vector<console::Sound> run = risingSweep();
    std::vector<std::int16_t> buffer(960);
    console::StreamingAudioSink sink(rate, 2'400);
    std::size_t next = 0;
    sink.beginRun(0);
    for (auto _ : state) {
        // A spent sweep starts again with the timing paused, so the restart is not counted; next
        // goes back to 0 before run[next++] could read past the end.
        if (next == run.size()) {
            state.PauseTiming();
            sink.stop();
            sink.fill(buffer);
            sink.beginRun(0);
            next = 0;
            state.ResumeTiming();
        }
        // Each pass adds one sound and takes 960 samples, 20 ms at 48,000 Hz.
        sink.append(run[next++]);
        sink.fill(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(fillOneCallback);

} // namespace
