#pragma once

#include <string_view>

namespace console {

class Runtime;

// inputNumber: the prompt, the line editor, and the conversion of the line to a number.
class LineInput {
public:
    explicit LineInput(Runtime& runtime)
        : m_runtime(runtime)
    {
    }

    float inputNumber(std::string_view prompt);

private:
    Runtime& m_runtime;
};

} // namespace console
