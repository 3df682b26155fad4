#include "console/Console.h"
#include "game/Game.h"
#include "tests/support/ScriptedHost.h"

#include <benchmark/benchmark.h>

namespace {

// A whole game on the scripted host: title, instructions, five wrong guesses, the loss, and
// the answer 2. The melody and the sweep run on the virtual clock.
void wholeScriptedGame(benchmark::State& state)
{
    for (auto _ : state) {
        testsupport::ScriptedHost host;
        host.setTimeOfDay({ 12, 0, 0, 0 });
        host.pressModifier();
        host.pressModifier();
        for (const char* line : { "101\r", "102\r", "103\r", "104\r", "105\r", "2\r" })
            host.type(line);
        console::Runtime runtime(host);
        console::Console console(runtime);
        game::Game game(console);
        const int status = console.run([&] { game.run(); });
        if (status != 0)
            state.SkipWithError("the game did not end normally");
        benchmark::DoNotOptimize(console.screen().pixels().data());
    }
}
BENCHMARK(wholeScriptedGame)->Unit(benchmark::kMicrosecond);

} // namespace
