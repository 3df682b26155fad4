#include "game/Game.h"

namespace game {

// Seconds since midnight, to the hundredth, as the system clock gives them.
float Game::timerSeconds()
{
    const console::TimeOfDay time = timeOfDay();
    const long hundredths = ((time.hours * 60L + time.minutes) * 60L + time.seconds) * 100L + time.hundredths;
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

} // namespace game
