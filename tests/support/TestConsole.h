#pragma once

// A console on the scripted test host, for tests of the console's operations and of the game.

#include "console/Console.h"
#include "tests/support/ScreenDump.h"
#include "tests/support/ScriptedHost.h"

#include <fstream>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

struct TestConsole {
    testsupport::ScriptedHost host;
    console::Runtime runtime { host };
    console::Console console { runtime };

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

    std::string row(int row) { return testsupport::textRow(screen(), row); }
};

// Compares a text with the golden fixture tests/golden/FILE. With MOLVENTARIK_UPDATE_GOLDEN set
// in the environment of a test run, writes the fixture instead.
inline ::testing::AssertionResult matchesGoldenFile(const std::string& actual, const std::string& file)
{
    const std::string path = std::string(GOLDEN_DIR) + "/" + file;
    if (std::getenv("MOLVENTARIK_UPDATE_GOLDEN")) {
        std::ofstream(path) << actual;
        return ::testing::AssertionSuccess();
    }
    std::ifstream stored(path);
    std::stringstream expected;
    expected << stored.rdbuf();
    if (expected.str() == actual)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text differs from " << path << ":\n" << actual;
}

// Compares a screen with the golden text fixture of that name (tests/golden/NAME.txt); a screen
// that differs is also kept as text and picture for a person to look at.
inline ::testing::AssertionResult matchesGolden(const console::Screen& screen, const std::string& name)
{
    const ::testing::AssertionResult result = matchesGoldenFile(testsupport::goldenText(screen), name + ".txt");
    if (!result) {
        const std::string failed = std::string(::testing::TempDir()) + name;
        std::ofstream(failed + ".txt") << testsupport::goldenText(screen);
        testsupport::writePng(screen, failed + ".png");
        return ::testing::AssertionFailure() << "kept in " << failed << ".txt and .png; " << result.message();
    }
    return result;
}

// The run-time error a call stops the program with, if any. The output counts as redirected
// meanwhile, so that the report ends the program without waiting for a key.
inline std::optional<console::ErrorKind> failureOf(TestConsole& test, const std::function<void()>& call)
{
    const bool redirected = test.host.abilities().outputRedirected;
    test.host.setOutputRedirected(true);
    std::optional<console::ErrorKind> failure;
    try {
        call();
    } catch (const console::ProgramEnd&) {
        failure = test.runtime.reportedError();
    }
    test.host.setOutputRedirected(redirected);
    return failure;
}
