#include "game/Game.h"
#include "game/Texts.h"
namespace game {

// The page of rules and greetings between the title screen and a new round. Its sentences are
// broken across rows exactly where the page has always broken them, mid-sentence included.
void Game::showInstructions()
{
    clearScreen();
    setScreenMode(8);
    setColor(9);
    printLine(std::string(33, ' ').append(texts::instructionsHeading)); // centred, as the page always had it
    printLine("");
    printLine("");
    printLine("Gesucht wird eine Zahl zwischen 1 und 100. Der Spieler (Sie) haben ");
    printLine("sechs Versuche, die jeweils gesuchte Zahl durch Erraten zu erraten.");
    printLine("");
    setColor(4);
    printLine("        --------------------------------------------------------");
    printLine("        -Ihr kleiner Freund, der Computer, hilft Ihnen dabei!!!-");
    printLine("        --------------------------------------------------------");
    printLine("");
    setColor(9);
    printLine("Er sagt jedes Mal, nachdem Sie eine Eingabe get\x84tigt haben, ob die ");
    printLine("gesuchte Zahl h\x94her oder niedriger als die von Ihnen angegebene Zahl");
    printLine("ist! ");
    printLine("Das Omlix-Team w\x81nscht Ihnen viel Spa\xe1 und viele vergn\x81gliche Stunden");
    printLine("mit...");
    printLine("");
    setColor(10);
    printLine("                            *******************");
    printLine("                            *...Molventarik...*");
    printLine("                            *******************");
    printLine("");
    setColor(9);
    printLine("...dem neuesten Software-Shocker aus unserem Hause!");
    waitForKey();
}

} // namespace game
