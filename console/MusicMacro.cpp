#include "console/MusicMacro.h"

#include "console/AsciiCase.h"
#include "console/Runtime.h"
#include "console/SoundSequence.h"
#include "console/Variables.h"

#include <algorithm>
#include <array>

namespace console {

namespace {

// The notes of octave 6 in whole hertz, from the equal-tempered scale with a at 440 Hz two
// octaves below the default octave.
constexpr std::array<int, 7> octaveSixPitch = {
    7040, // A
    7902, // B
    4186, // C
    4699, // D
    5274, // E
    5588, // F
    6272, // G
};

} // namespace

int notePitch(char letter, int octave)
{
    const int value = octaveSixPitch[static_cast<std::size_t>(letter - 'A')];
    const int shift = 6 - octave;
    return shift == 0 ? value : (value + (1 << (shift - 1))) >> shift;
}

MusicMacro::MusicMacro(Runtime& runtime, const Variables& variables, const MusicSettings& settings)
    : m_runtime(runtime)
    , m_variables(variables)
    , m_settings(settings)
{
}

void MusicMacro::run(std::string_view macro, const std::function<void(const Note&)>& perform) const
{
    runCommands(macro, 0, perform);
}

void MusicMacro::runCommands(std::string_view macro, int depth, const std::function<void(const Note&)>& perform) const
{
    std::size_t position = 0;
    while (position < macro.size()) {
        const char command = upperCase(macro[position++]);
        if (command == ' ' || command == '\t')
            continue;
        if (command >= 'A' && command <= 'G') {
            perform(noteOf(command));
            continue;
        }
        if (command != 'X')
            m_runtime.fail(ErrorKind::IllegalFunctionCall);
        const Variables::Referenced text = m_variables.referencedText(macro, position, depth);
        if (const ErrorKind* error = std::get_if<ErrorKind>(&text))
            m_runtime.fail(*error);
        runCommands(*std::get<const std::string*>(text), depth + 1, perform);
    }
}

// A note of the default length at the current tempo: its length in duration units, of which
// the sounding eighths carry the tone and the rest is silence.
Note MusicMacro::noteOf(char letter) const
{
    const std::int64_t units = 96'000 / (m_settings.tempo * m_settings.noteLength);
    const std::int64_t soundingUnits = std::max<std::int64_t>(1, units * m_settings.soundingEighths / 8);
    return {
        periodOf(notePitch(letter, m_settings.octave)),
        ticksOfUnits(soundingUnits),
        ticksOfUnits(units * (8 - m_settings.soundingEighths) / 8),
    };
}

} // namespace console
