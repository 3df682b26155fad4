#include "console/Voice.h"

#include "console/Runtime.h"
#include "console/Variables.h"

namespace console {

Voice::Voice(Runtime& runtime, const Variables& variables)
    : m_runtime(runtime)
    , m_variables(variables)
{
    m_runtime.setStopSound([this] { stop(); });
}

// Not written yet: the sound sequence.
void Voice::tone(std::int16_t, float) { }
void Voice::play(std::string_view) { }
void Voice::stop() { }

} // namespace console
