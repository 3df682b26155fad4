#include "game/Game.h"

#include <cmath>

namespace game {

// The game's flow, with three jump targets: Title, Instructions and Prompt. The answers to a
// wrong guess are the only way back to the prompt; the program ends only through endProgram.
// A statement's line is its address in a run-time error report: lines keep their places.
void Game::run()
{
Title:
    showTitleScreen(); // the title

Instructions:
    showInstructions(); // the instructions

    // A new round, with a secret drawn from the time of day.
    clearScreen();
    setScreenMode(8);
    setColor(10);
    attempt = 1;
    randomize(timerSeconds());
    secret = std::floor(rnd() * 100) + 1;

Prompt:
    attempt = attempt + 1; // a guess
    guess = inputNumber("Bitte raten Sie die Zahl: ");

    if (when(guess == secret)) { // the win
        printLine("");
        setColor(5);
        printLine("GL\x9a""CKWUNSCH!!! GL\x9a""CKWUNSCH!!! SIE HABEN DIE ZAHL ERRATEN!!!");
        printLine("");
        risingSweep();
        answer = inputNumber("Noch ein Spiel (1=ja; 2=nein)? "); // play again?
        if (when(answer == 1))
            goto Title;
        if (when(answer == 2))
            endProgram();
    }

    if (when(attempt == 5)) { // the warning after the fourth wrong guess
        printLine("");
        setColor(9);
        printLine("Fast haben Sie verloren!");
        printLine("");
        setColor(10);
    }

    if (when(attempt == 6)) { // the loss after the fifth
        setColor(5);
        printLine("");
        printLine("Leider haben Sie verloren! Zu viele Runden haben Sie gebraucht!");
        printLine("");
        printText("Die gesuchte Zahl war die ");
        printNumberLine(secret);
        fallingSweep();
        answer = inputNumber("Noch ein Spiel (1=ja; 2=nein)? "); // play again?
        if (when(answer == 1))
            goto Instructions;
        if (when(answer == 2))
            endProgram();
    }

    if (when(guess < secret)) { // too small
        printLine("Leider zu klein!");
        goto Prompt;
    }
    if (when(guess > secret)) { // too large
        printLine("Leider zu gro\xe1!");
        goto Prompt;
    }

    waitForKey(); // any other answer: one more key, and the end
    endProgram();
}

} // namespace game
