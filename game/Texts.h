#pragma once

// The game's words that a player waits for and answers, in code page 437: the flow and the
// title screen say them, and the tests and the page's script take them from here rather than
// writing them again.

#include <string_view>

namespace game::texts {

inline constexpr std::string_view title = "MOLVENTARIK";
inline constexpr std::string_view instructionsHeading = "SPIELANLEITUNG:";
inline constexpr std::string_view pressAKey = "Bitte Taste dr\x81" "cken!";
inline constexpr std::string_view guessPrompt = "Bitte raten Sie die Zahl: ";
inline constexpr std::string_view tooSmall = "Leider zu klein!";
inline constexpr std::string_view tooLarge = "Leider zu gro\xe1!";
inline constexpr std::string_view congratulation = "GL\x9a" "CKWUNSCH!!! GL\x9a" "CKWUNSCH!!! SIE HABEN DIE ZAHL ERRATEN!!!";
inline constexpr std::string_view almostLost = "Fast haben Sie verloren!";
inline constexpr std::string_view lost = "Leider haben Sie verloren! Zu viele Runden haben Sie gebraucht!";
inline constexpr std::string_view numberSought = "Die gesuchte Zahl war die ";
inline constexpr std::string_view playAgainPrompt = "Noch ein Spiel (1=ja; 2=nein)? ";

} // namespace game::texts
