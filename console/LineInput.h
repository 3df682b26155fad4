#pragma once

#include <string_view>

namespace console {

class Runtime;

// inputNumber: the prompt, the line editor, and the conversion of the line to a number. A line
// that is no number is answered on the screen, and the prompt comes again within the same call.
class LineInput {
public:
    explicit LineInput(Runtime& runtime)
        : m_runtime(runtime)
    {
    }

    float inputNumber(std::string_view prompt);

private:
    // Character by character from the cursor, wrapping after column 80; no end of line first.
    void writeText(std::string_view text);
    void redoFromStart(std::string_view reason);

    Runtime& m_runtime;
};

} // namespace console
