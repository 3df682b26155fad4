#pragma once

#include "console/Console.h"

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace game {

// The statements of the game. Every one of them goes through here, so the check of the break
// and pause keys comes before each: before every console operation, every assignment and every
// test, and so once in every pass of a loop. The game's code reads as its statements.
class Statements {
public:
    explicit Statements(console::Console& console)
        : m_console(console)
    {
    }

    // A variable of the game: assigning to it is a statement.
    template<typename T>
    class Variable {
    public:
        explicit Variable(Statements& statements)
            : m_statements(statements)
        {
        }
        Variable& operator=(const T& value)
        {
            m_statements.statement();
            m_value = value;
            return *this;
        }
        Variable& operator=(const Variable& other) { return *this = other.m_value; }
        operator const T&() const { return m_value; }
        const T& value() const { return m_value; }

    private:
        Statements& m_statements;
        T m_value {};
    };

protected:
    using Site = std::source_location;

    // A test of an IF or of a loop.
    bool when(bool condition, Site site = Site::current())
    {
        statement(site);
        return condition;
    }

    void clearScreen(Site site = Site::current()) { statement(site), m_console.clearScreen(); }
    void setScreenMode(std::int16_t mode, Site site = Site::current()) { statement(site), m_console.setScreenMode(mode); }
    void setColor(std::int16_t colour, Site site = Site::current()) { statement(site), m_console.setColor(colour); }
    void locate(std::int16_t row, std::int16_t column, Site site = Site::current()) { statement(site), m_console.locate(row, column); }
    void printText(std::string_view text, Site site = Site::current()) { statement(site), m_console.printText(text); }
    void printLine(std::string_view text, Site site = Site::current()) { statement(site), m_console.printLine(text); }
    void printNumberLine(float value, Site site = Site::current()) { statement(site), m_console.printNumberLine(value); }
    void waitForKey(Site site = Site::current()) { statement(site), m_console.waitForKey(); }
    void tone(std::int16_t frequency, float duration, Site site = Site::current()) { statement(site), m_console.tone(frequency, duration); }
    void play(std::string_view macro, Site site = Site::current()) { statement(site), m_console.play(macro); }
    void draw(std::string_view macro, Site site = Site::current()) { statement(site), m_console.draw(macro); }
    [[noreturn]] void endProgram(Site site = Site::current()) { statement(site), m_console.endProgram(); }

    // An input statement: its check comes before the prompt, not after the line is read.
    float inputNumber(std::string_view prompt, Site site = Site::current())
    {
        statement(site);
        return m_console.inputNumber(prompt);
    }

    // Functions used inside a statement: they make no check of their own, but a failure is
    // reported at their place.
    std::string charOf(std::int16_t code, Site site = Site::current())
    {
        m_console.setStatementSite(siteAddress(site));
        return m_console.charOf(code);
    }
    std::string stringRef(const std::string& variable) { return m_console.stringRef(variable); }
    console::TimeOfDay timeOfDay() { return m_console.timeOfDay(); }

    // The check before a statement, and where that statement stands, for the error report.
    void statement(Site site = Site::current())
    {
        m_console.setStatementSite(siteAddress(site));
        m_console.checkBreak();
    }

private:
    // The statement's place: a digest of its file's name in the upper half, its line in the
    // lower. Only the name counts, not the folder the game was built in, so that the address
    // is the same for every build of the same source.
    static std::uint32_t siteAddress(const Site& site)
    {
        std::string_view file = site.file_name();
        file = file.substr(file.find_last_of('/') + 1);
        std::uint32_t hash = 2166136261u;
        for (char c : file)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return (((hash >> 16) ^ hash) & 0xFFFF) << 16 | (site.line() & 0xFFFF);
    }

    console::Console& m_console;
};

} // namespace game
