#include "game/Game.h"
#include "game/Texts.h"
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
    guess = inputNumber(texts::guessPrompt);

    if (when(guess == secret)) { // the win
        printLine("");
        setColor(5);
        printLine(texts::congratulation);
        printLine("");
        risingSweep();
        answer = inputNumber(texts::playAgainPrompt); // play again?
        if (when(answer == 1))
            goto Title;
        if (when(answer == 2))
            endProgram();
    }

    if (when(attempt == 5)) { // the warning after the fourth wrong guess
        printLine("");
        setColor(9);
        printLine(texts::almostLost);
        printLine("");
        setColor(10);
    }

    if (when(attempt == 6)) { // the loss after the fifth
        setColor(5);
        printLine("");
        printLine(texts::lost);
        printLine("");
        printText(texts::numberSought);
        printNumberLine(secret);
        fallingSweep();
        answer = inputNumber(texts::playAgainPrompt); // play again?
        if (when(answer == 1))
            goto Instructions;
        if (when(answer == 2))
            endProgram();
    }

    if (when(guess < secret)) { // too small
        printLine(texts::tooSmall);
        goto Prompt;
    }
    if (when(guess > secret)) { // too large
        printLine(texts::tooLarge);
        goto Prompt;
    }

    waitForKey(); // any other answer: one more key, and the end
    endProgram();
}

} // namespace game
