#pragma once

#include "console/MusicMacro.h"
#include "console/SoundSequence.h"

#include <cstdint>
#include <string_view>

namespace console {

class Runtime;
class Variables;

// The single square-wave voice: tone and play, on the sequence of sounds they share (the
// runtime's, which silences it when the program ends).
class Voice {
public:
    Voice(Runtime& runtime, const Variables& variables);

    void tone(std::int16_t frequency, float duration);
    void play(std::string_view macro);
    void stop();

private:
    void playNote(const Note& note);
    void waitForRoom();
    void append(std::int32_t ticks, std::int32_t period);

    Runtime& m_runtime;
    const Variables& m_variables;
    MusicSettings m_settings;
    SoundSequence& m_sequence;
};

} // namespace console
