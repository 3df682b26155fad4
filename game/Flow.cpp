#include "game/Game.h"

#include <cmath>

namespace game {

// The game's flow: eighteen steps with three jump targets, Title, Instructions and Prompt.
// Steps 16 and 17 are the only way back to the prompt; the program ends only through
// endProgram.
void Game::run()
{
Title:
    showTitleScreen(); // 1

Instructions:
    showInstructions(); // 2

    // 3. A new round, with a secret drawn from the time of day.
    clearScreen();
    setScreenMode(8);
    setColor(10);
    attempt = 1;
    randomize(timerSeconds());
    secret = std::floor(rnd() * 100) + 1;

Prompt:
    attempt = attempt + 1; // 4
    guess = inputNumber("Bitte raten Sie die Zahl: ");

    if (when(guess == secret)) { // 5
        printLine(""); // 6
        setColor(5);
        printLine("GL\x9a""CKWUNSCH!!! GL\x9a""CKWUNSCH!!! SIE HABEN DIE ZAHL ERRATEN!!!");
        printLine("");
        risingSweep(); // 7
        answer = inputNumber("Noch ein Spiel (1=ja; 2=nein)? "); // 8
        if (when(answer == 1)) // 9
            goto Title;
        if (when(answer == 2))
            endProgram();
    }

    if (when(attempt == 5)) { // 10
        printLine("");
        setColor(9);
        printLine("Fast haben Sie verloren!");
        printLine("");
        setColor(10);
    }

    if (when(attempt == 6)) { // 11
        setColor(5); // 12
        printLine("");
        printLine("Leider haben Sie verloren! Zu viele Runden haben Sie gebraucht!");
        printLine("");
        printText("Die gesuchte Zahl war die ");
        printNumberLine(secret);
        fallingSweep(); // 13
        answer = inputNumber("Noch ein Spiel (1=ja; 2=nein)? "); // 14
        if (when(answer == 1)) // 15
            goto Instructions;
        if (when(answer == 2))
            endProgram();
    }

    if (when(guess < secret)) { // 16
        printLine("Leider zu klein!");
        goto Prompt;
    }
    if (when(guess > secret)) { // 17
        printLine("Leider zu gro\xe1!");
        goto Prompt;
    }

    waitForKey(); // 18
    endProgram();
}

} // namespace game
