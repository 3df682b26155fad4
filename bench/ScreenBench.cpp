/*
 * Times two screen operations in graphics mode: printing a line of 80 characters and ending a line
 * at row 24.
 */
#include "console/Screen.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

console::Screen screenInGraphicsMode()
{
    console::Screen screen;
    screen.setScreenMode(8);
    return screen;
}

void printEightyCharacterLine(benchmark::State& state)
{
    console::Screen screen = screenInGraphicsMode();
    const std::string line(80, 'M');
    for (auto _ : state) {
        // Going back to the same place each pass keeps the cursor from moving down the screen
        // between prints.
        screen.locate(10, 1);
        screen.printText(line);
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(printEightyCharacterLine);

void scrollTextWindow(benchmark::State& state)
{
    console::Screen screen = screenInGraphicsMode();
    screen.locate(24, 1);
    for (auto _ : state) {
        screen.endLine();
        benchmark::DoNotOptimize(screen.pixels().data());
    }
}
BENCHMARK(scrollTextWindow);

} // namespace
