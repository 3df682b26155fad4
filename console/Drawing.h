#pragma once

#include <string_view>

namespace console {

class Runtime;
class Variables;

// draw: the line-drawing macro on the pixels of the screen.
class Drawing {
public:
    Drawing(Runtime& runtime, const Variables& variables)
        : m_runtime(runtime)
        , m_variables(variables)
    {
    }

    void draw(std::string_view macro);

private:
    Runtime& m_runtime;
    const Variables& m_variables;
};

} // namespace console
