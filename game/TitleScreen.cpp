#include "game/Game.h"
#include "game/Texts.h"
namespace game {

// The opening picture. The triangle comes first, so the two text lines printed across it later
// cut its edges; the melody plays before the request to press a key, so a key pressed during
// the tune does not dismiss the screen.
void Game::showTitleScreen()
{
    clearScreen();
    setScreenMode(8);
    setColor(5);
    figure = "F60 L120 E60"; // the triangle
    draw("C2 X" + stringRef(figure.value()));

    locate(3, 36); // the title
    printLine(texts::title);

    for (borderColumn = 1; when(borderColumn <= 80); borderColumn = borderColumn + 1) { // the frame: rows 1 and 23
        locate(1, static_cast<std::int16_t>(borderColumn));
        setColor(6);
        printLine(charOf(240));
        locate(23, static_cast<std::int16_t>(borderColumn));
        printLine(charOf(240));
    }

    for (borderRow = 2; when(borderRow <= 22); borderRow = borderRow + 1) { // columns 1 and 80
        locate(static_cast<std::int16_t>(borderRow), 1);
        printLine(charOf(240));
        locate(static_cast<std::int16_t>(borderRow), 80);
        printLine(charOf(240));
    }

    for (underlineColumn = 33; when(underlineColumn <= 49); underlineColumn = underlineColumn + 1) { // the underline
        locate(4, static_cast<std::int16_t>(underlineColumn));
        printLine(charOf(247));
    }

    locate(8, 21); // the text lines, each in its colour
    setColor(10);
    printLine("       Ein Spiel f\x81r Intelektuelle!");

    // The credit line ends in column 43, where the company's name on row 19 takes it up.
    locate(17, 12);
    setColor(13);
    printLine("Ein Spitzenprodukt aus dem Hause");

    locate(19, 43);
    setColor(14);
    printLine("...der Software mit dem FISCH!");

    melody = std::string(titleMelody); // the tune
    play("X" + stringRef(melody.value()));

    locate(22, 2); // the request for a key
    setColor(9);
    printLine(texts::pressAKey);

    waitForKey();
}

} // namespace game
