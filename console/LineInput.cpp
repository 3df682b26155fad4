#include "console/LineInput.h"

#include "console/Runtime.h"

namespace console {

// Not written yet: the line editor and the number conversion.
float LineInput::inputNumber(std::string_view prompt)
{
    m_runtime.screen().printText(prompt);
    m_runtime.fail(ErrorKind::InputPastEndOfFile);
}

} // namespace console
