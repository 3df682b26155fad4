#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace console {

class Runtime;
class Variables;

// The program-wide music settings. Nothing in the game changes them, so they keep the values
// they have when the program starts.
struct MusicSettings {
    int octave = 4;
    int noteLength = 4;          // a quarter note
    int tempo = 120;             // quarter notes per minute
    int soundingEighths = 7;     // normal articulation: the last eighth of a note is silence
    bool foreground = true;      // play returns only when its music has finished
};

// One note of a melody, in sound ticks: its tone, then its silent part.
struct Note {
    std::int32_t period = 0;
    std::int32_t toneTicks = 0;
    std::int32_t silenceTicks = 0;
    friend constexpr bool operator==(const Note&, const Note&) = default;
};

// The pitch in hertz of the note letter `letter` (A to G) in octave `octave`.
int notePitch(char letter, int octave);

// The music macro language, as far as the game uses it: note letters, blanks and tabs, and X
// with a reference made by stringRef. Commands are run as they are read, so the notes before a
// fault have been handed on when the fault stops the program.
class MusicMacro {
public:
    MusicMacro(Runtime& runtime, const Variables& variables, const MusicSettings& settings);

    // Hands each note of `macro` to `perform`, in order.
    void run(std::string_view macro, const std::function<void(const Note&)>& perform) const;

private:
    void runCommands(std::string_view macro, int depth, const std::function<void(const Note&)>& perform) const;
    Note noteOf(char letter) const;

    Runtime& m_runtime;
    const Variables& m_variables;
    const MusicSettings& m_settings;
};

} // namespace console
