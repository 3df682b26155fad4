#pragma once

// A console on the scripted test host, for tests of the console's operations and of the game.

#include "console/Console.h"
#include "host/ScreenDump.h"
#include "host/ScriptedHost.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

struct TestConsole {
    host::ScriptedHost host;
    console::Console console { host };

    console::Screen& screen() { return console.screen(); }

    // A console in mode 8 with an empty screen, as the game has it after its first calls.
    static TestConsole& inGraphicsMode(TestConsole& test)
    {
        test.console.clearScreen();
        test.console.setScreenMode(8);
        return test;
    }

    // Runs `program` as the console would run the game; returns the exit status.
    int run(const std::function<void()>& program) { return console.run(program); }

    std::string row(int row) { return host::textRow(screen(), row); }
};

// Compares a screen with the golden text fixture of that name (tests/golden/NAME.txt). With
// MOLVENTARIK_UPDATE_GOLDEN set in the environment of a test run, writes the fixture instead.
inline ::testing::AssertionResult matchesGolden(const console::Screen& screen, const std::string& name)
{
    const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".txt";
    const std::string actual = host::goldenText(screen);
    if (std::getenv("MOLVENTARIK_UPDATE_GOLDEN")) {
        std::ofstream(path) << actual;
        return ::testing::AssertionSuccess();
    }
    std::ifstream file(path);
    std::stringstream expected;
    expected << file.rdbuf();
    if (expected.str() == actual)
        return ::testing::AssertionSuccess();
    const std::string failed = std::string(::testing::TempDir()) + name;
    std::ofstream(failed + ".txt") << actual;
    host::writePng(screen, failed + ".png");
    return ::testing::AssertionFailure() << "the screen differs from " << path << "; it is in " << failed
                                         << ".txt and .png\n"
                                         << actual;
}
