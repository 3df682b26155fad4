#pragma once

#include <cstdint>
#include <string_view>

namespace console {

class Runtime;
class Variables;

// The single square-wave voice: tone, play, and the sequence of sounds they share.
class Voice {
public:
    Voice(Runtime& runtime, const Variables& variables);

    void tone(std::int16_t frequency, float duration);
    void play(std::string_view macro);
    void stop();

private:
    Runtime& m_runtime;
    const Variables& m_variables;
};

} // namespace console
