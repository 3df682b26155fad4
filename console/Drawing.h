#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

class Runtime;
class Variables;

// draw: the line-drawing macro on the pixels of the screen.
//
// The commands: C n (drawing colour), X and a reference (runs a string variable's commands in
// place), F n, L n and E n (lines down-right, left and up-right from the pen, which moves to
// their far end). Blanks and tabs between commands are skipped; letters may be of either case.
class Drawing {
public:
    Drawing(Runtime& runtime, const Variables& variables)
        : m_runtime(runtime)
        , m_variables(variables)
    {
    }

    void draw(std::string_view macro);

private:
    struct Step {
        int x;
        int y;
    };

    void run(std::string_view macro, int depth);
    std::optional<int> readNumber(std::string_view macro, std::size_t& position);
    int requireNumber(std::string_view macro, std::size_t& position);
    void runReference(std::string_view macro, std::size_t& position, int depth);
    void setColour(int colour);
    void line(int length, Step step);

    Runtime& m_runtime;
    const Variables& m_variables;
    // Bright white, the text colour that entering mode 8 gives, until a C command says otherwise.
    std::uint8_t m_colour = 15;
};

} // namespace console
