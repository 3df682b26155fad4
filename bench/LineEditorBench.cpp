#include "console/Console.h"
#include "console/LineEditor.h"
#include "tests/support/ScriptedHost.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// 10,000 typed characters, read as 50 lines of 200. Each line is in the type-ahead buffer in
// full, Enter included, before the editor reads it: the buffer holds 1024 events, so the
// characters cannot all wait at once.
constexpr int lines = 50;
constexpr int lineLength = 200;
constexpr int typedCharacters = lines * lineLength;

struct Typing {
    testsupport::ScriptedHost host;
    console::Runtime runtime { host };
    console::Console console { runtime };

    Typing()
    {
        console.clearScreen();
        console.setScreenMode(8);
    }

    // Reads one line typed ahead; returns the cells the editor wrote. Nothing else changes the
    // screen meanwhile: the editor never waits, so no cursor mark is drawn, and a line starting
    // at row 1 never scrolls.
    std::uint64_t readTypedLine(const std::string& keys)
    {
        console.locate(1, 1);
        for (char key : keys)
            runtime.typeAhead().push(console::KeyEvent::ofCharacter(static_cast<std::uint8_t>(key)));
        const std::uint64_t before = console.screen().version();
        benchmark::DoNotOptimize(console::LineEditor(runtime).readLine());
        return console.screen().version() - before;
    }
};

std::string digits(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + i % 10);
    return text;
}

void report(benchmark::State& state, std::uint64_t cellsWritten)
{
    state.counters["time_per_char"] = benchmark::Counter(typedCharacters,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["cells_per_char"] = static_cast<double>(cellsWritten) / (static_cast<double>(state.iterations()) * typedCharacters);
}

// Typing at the end of the line, in overwrite mode.
void typeAheadAtTheEnd(benchmark::State& state)
{
    Typing typing;
    const std::string keys = digits(lineLength) + "\r";
    std::uint64_t cellsWritten = 0;
    for (auto _ : state) {
        for (int line = 0; line < lines; ++line)
            cellsWritten += typing.readTypedLine(keys);
    }
    report(state, cellsWritten);
}
BENCHMARK(typeAheadAtTheEnd)->Unit(benchmark::kMillisecond);

// Half of each line typed, then Home and Insert (Ctrl+K, Ctrl+R), then the other half typed in
// front of it: every group moves the rest of the line along.
void typeAheadInsertingBeforeTheLine(benchmark::State& state)
{
    Typing typing;
    const std::string keys = digits(lineLength / 2) + "\x0b\x12" + digits(lineLength / 2) + "\r";
    std::uint64_t cellsWritten = 0;
    for (auto _ : state) {
        for (int line = 0; line < lines; ++line)
            cellsWritten += typing.readTypedLine(keys);
    }
    report(state, cellsWritten);
}
BENCHMARK(typeAheadInsertingBeforeTheLine)->Unit(benchmark::kMillisecond);

} // namespace
