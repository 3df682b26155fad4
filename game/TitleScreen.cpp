#include "game/Game.h"

namespace game {

// The opening picture. The triangle comes first, so the two text lines printed across it later
// cut its edges; the melody plays before the request to press a key, so a key pressed during
// the tune does not dismiss the screen.
void Game::showTitleScreen()
{
    clearScreen(); // 1
    setScreenMode(8); // 2
    setColor(5); // 3
    figure = "F60 L120 E60"; // 4
    draw("C2 X" + stringRef(figure.value())); // 5

    locate(3, 36); // 6
    printLine("MOLVENTARIK");

    for (borderColumn = 1; when(borderColumn <= 80); borderColumn = borderColumn + 1) { // 7
        locate(1, static_cast<std::int16_t>(borderColumn));
        setColor(6);
        printLine(charOf(240));
        locate(23, static_cast<std::int16_t>(borderColumn));
        printLine(charOf(240));
    }

    for (borderRow = 2; when(borderRow <= 22); borderRow = borderRow + 1) { // 8
        locate(static_cast<std::int16_t>(borderRow), 1);
        printLine(charOf(240));
        locate(static_cast<std::int16_t>(borderRow), 80);
        printLine(charOf(240));
    }

    for (underlineColumn = 33; when(underlineColumn <= 49); underlineColumn = underlineColumn + 1) { // 9
        locate(4, static_cast<std::int16_t>(underlineColumn));
        printLine(charOf(247));
    }

    locate(8, 21); // 10
    setColor(10);
    printLine("       Ein Spiel f\x81r Intelektuelle!");

    // 11. The credit line ends in column 43, where the company's name on row 19 takes it up.
    locate(17, 12);
    setColor(13);
    printLine("Ein Spitzenprodukt aus dem Hause");

    locate(19, 43); // 12
    setColor(14);
    printLine("...der Software mit dem FISCH!");

    melody = "ccggeeccddggcegccggeeccddggc"; // 13
    play("X" + stringRef(melody.value()));

    locate(22, 2); // 14
    setColor(9);
    printLine("Bitte Taste dr\x81""cken!");

    waitForKey(); // 15
}

} // namespace game
