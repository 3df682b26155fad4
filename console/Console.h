#pragma once

#include "console/Drawing.h"
#include "console/LineInput.h"
#include "console/Runtime.h"
#include "console/Voice.h"
#include "console/Variables.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console {

// The console services that the game calls, on the runtime of one host. Each operation checks
// its arguments and stops the program with a run-time error when it cannot accept them. The game
// sees only these; the runtime is its maker's (the program's, or a test's).
class Console {
public:
    explicit Console(Runtime& runtime)
        : m_runtime(runtime)
        , m_lineInput(m_runtime)
        , m_voice(m_runtime, m_variables)
        , m_drawing(m_runtime, m_variables)
    {
    }

    // Runs the program and returns its exit status (see Runtime::run).
    int run(const std::function<void()>& program) { return m_runtime.run(program); }

    // The text screen.
    void setScreenMode(std::int16_t mode)
    {
        require(Screen::acceptsMode(mode));
        const bool entering = screen().mode() != ScreenMode::Graphics;
        screen().setScreenMode(mode);
        if (entering)
            m_runtime.enterGraphicsMode();
    }
    void clearScreen() { screen().clearScreen(); }
    void setColor(std::int16_t colour)
    {
        require(Screen::acceptsColour(colour));
        screen().setColor(colour);
    }
    void locate(std::int16_t row, std::int16_t column)
    {
        require(Screen::acceptsPosition(row, column));
        screen().locate(row, column);
    }
    void printText(std::string_view text) { screen().printText(text); }
    void printLine(std::string_view text) { screen().printLine(text); }
    void printNumberLine(float value) { screen().printNumberLine(value); }
    std::string charOf(std::int16_t code)
    {
        require(code >= 0 && code <= 255);
        return std::string(1, static_cast<char>(code));
    }

    // The keyboard.
    void waitForKey() { m_runtime.waitForKey(); }
    float inputNumber(std::string_view prompt) { return m_lineInput.inputNumber(prompt); }

    // Sound and drawing.
    void tone(std::int16_t frequency, float duration) { m_voice.tone(frequency, duration); }
    void play(std::string_view macro) { m_voice.play(macro); }
    void draw(std::string_view macro) { m_drawing.draw(macro); }
    std::string stringRef(const std::string& variable) { return m_variables.stringRef(variable); }

    // The clock.
    TimeOfDay timeOfDay() { return m_runtime.timeOfDay(); }

    // Break and pause, the statement being run, and the end.
    void checkBreak() { m_runtime.checkBreak(); }
    // Where the statement being run stands in the program, shown in a run-time error report.
    void setStatementSite(std::uint32_t site) { m_runtime.setStatementSite(site); }
    [[noreturn]] void endProgram() { m_runtime.endProgram(0); }

    Screen& screen() { return m_runtime.screen(); }
    const Screen& screen() const { return m_runtime.screen(); }
    Variables& variables() { return m_variables; }

private:
    void require(bool acceptable)
    {
        if (!acceptable)
            m_runtime.fail(ErrorKind::IllegalFunctionCall);
    }

    Runtime& m_runtime;
    Variables m_variables;
    LineInput m_lineInput;
    Voice m_voice;
    Drawing m_drawing;
};

} // namespace console
