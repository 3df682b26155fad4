#pragma once

// The sounds that a program hands to the audio output, run on the scripted test host, and the
// title's tune as the title screen plays it: for the tests, the benchmarks and the audio
// measurement alike.

#include "console/Console.h"
#include "game/Game.h"
#include "tests/support/ScriptedHost.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport {

using SoundProgram = std::function<void(console::Console&, game::Game&)>;

inline void playTitleMelody(console::Console& console, game::Game&)
{
    const std::string melody(game::titleMelody);
    console.play("X" + console.stringRef(melody));
}

inline std::vector<console::Sound> timelineOf(const SoundProgram& program)
{
    ScriptedHost host;
    console::Runtime runtime(host);
    console::Console console(runtime);
    game::Game game(console);
    program(console, game);
    std::vector<console::Sound> sounds;
    for (const RecordedSound& recorded : host.sink.sounds)
        sounds.push_back(recorded.sound);
    return sounds;
}

} // namespace testsupport
