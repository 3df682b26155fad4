#pragma once

// The real game on the scripted test host, with the clock set so that a test knows its secret.

#include "tests/support/TestConsole.h"

#include "game/Game.h"

#include <cmath>
#include <string>

struct GameTest : ::testing::Test {
    TestConsole test;
    game::Game game { test.console };

    // The secret the game draws when a round begins at the host's time of day.
    int secretNow()
    {
        game::Random random;
        random.randomize(game.timerSeconds());
        return static_cast<int>(std::floor(random.rnd() * 100) + 1);
    }

    // Sets the clock to the first hundredth after noon whose round gets this secret.
    void setClockForSecret(int wanted)
    {
        for (int hundredths = 0; hundredths < 360000; ++hundredths) {
            test.host.setTimeOfDay({ 12, hundredths / 6000, hundredths / 100 % 60, hundredths % 100 });
            if (secretNow() == wanted)
                return;
        }
        FAIL() << "no time gives the secret " << wanted;
    }

    // Shift alone: ends the title's or the instructions' wait and leaves nothing behind.
    void dismissScreen() { test.host.pressModifier(); }
    void answer(const std::string& line) { test.host.type(line + "\r"); }

    int play() { return test.run([&] { game.run(); }); }

    // Plays until the script runs out while the game waits for a key.
    void playUntilScriptEnds() { EXPECT_THROW(play(), testsupport::ScriptExhausted); }

    std::string row(int r) { return test.row(r); }
    int colourOf(int r) { return test.screen().cell(r, 1).colour; }

    // The screens the player saw while the game waited for keys, by their first row.
    bool sawScreenStartingWith(std::size_t wait, const std::string& firstRow)
    {
        if (wait >= test.host.keyWaitScreens.size())
            return false;
        return testsupport::textRow(test.host.keyWaitScreens[wait], 1).rfind(firstRow, 0) == 0;
    }
};
