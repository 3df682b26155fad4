// Any sequence of key events in the line editor, starting anywhere on a screen full of other
// text: the line never holds more than 255 characters, the edit cursor stays within it, the
// text cursor stands on the edit cursor's cell, and the cells show the line's characters in
// the line's colour, with blanks where it got shorter.
//
// Half of the inputs are handed to the editor key by key; the other half are typed ahead into
// the type-ahead buffer and read as inputNumber reads them, in groups.

#include "console/Console.h"
#include "console/LineEditor.h"
#include "tests/support/ScriptedHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using console::Key;
using console::KeyEvent;
using console::LineEditor;
using console::Screen;
using console::TextPosition;

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool done() const { return m_position >= m_size; }
    std::uint8_t next() { return done() ? 0 : m_data[m_position++]; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Most bytes are characters; 0xF0 and above bring a special key with modifiers, or a group of
// typed characters.
struct Step {
    std::optional<KeyEvent> key;
    std::string group;
};

constexpr std::uint8_t groupByte = 0xFF;

Step nextStep(FuzzInput& input)
{
    const std::uint8_t byte = input.next();
    if (byte == groupByte) {
        Step step;
        const std::size_t count = 1 + input.next() % LineEditor::maxGroup;
        for (std::size_t i = 0; i < count; ++i)
            step.group += static_cast<char>(32 + input.next() % 224); // typed characters only
        return step;
    }
    if (byte >= 0xF0) {
        const std::uint8_t which = input.next();
        const auto key = static_cast<Key>(1 + which % static_cast<int>(Key::Other));
        const auto modifiers = static_cast<std::uint8_t>(byte & 7);
        const auto code = static_cast<std::uint8_t>((which & 0x80) ? 'A' + which % 26 : '0' + which % 10);
        return { KeyEvent::ofKey(key, modifiers, code), {} };
    }
    return { KeyEvent::ofCharacter(byte), {} };
}

// Every time a line is ended on or below row 24, the text window scrolls.
struct ScrollCounter final : console::ScreenListener {
    void lineEnding(const Screen&, int row) override { scrolls += row >= console::textWindowRows ? 1 : 0; }
    void screenCleared(const Screen&) override { }
    int scrolls = 0;
};

// Where the character with index i of the line stands: i cells on from the line's start,
// across the text window as it scrolls. A line that starts on row 25, which never scrolls,
// runs on at the start of row 24 once it wraps.
class LineCells {
public:
    LineCells(TextPosition start, const ScrollCounter& counter)
        : m_start(start)
        , m_counter(counter)
        , m_scrollsBefore(counter.scrolls)
    {
    }

    std::optional<TextPosition> at(std::size_t index) const
    {
        const int scrolls = m_counter.scrolls - m_scrollsBefore;
        const int i = static_cast<int>(index);
        int linear = 0;
        if (m_start.row <= console::textWindowRows) {
            linear = (m_start.row - 1) * console::textColumns + m_start.column - 1 - console::textColumns * scrolls + i;
        } else {
            const int onRow25 = console::textColumns + 1 - m_start.column;
            if (i < onRow25)
                return TextPosition { console::textRows, m_start.column + i };
            linear = console::textColumns * (console::textWindowRows - scrolls) + (i - onRow25);
        }
        if (linear < 0)
            return std::nullopt; // scrolled away
        if (linear >= console::textColumns * console::textWindowRows)
            finding("the line runs beyond the text window");
        return TextPosition { linear / console::textColumns + 1, linear % console::textColumns + 1 };
    }

private:
    TextPosition m_start;
    const ScrollCounter& m_counter;
    int m_scrollsBefore;
};

class Harness {
public:
    explicit Harness(FuzzInput& input)
    {
        m_console.clearScreen();
        m_console.setScreenMode(8);
        screen() = filledScreen();
        screen().setListener(&m_counter);
        m_console.setColor(static_cast<std::int16_t>(1 + input.next() % 15));
        placeStart(input.next(), input.next());
    }

    Screen& screen() { return m_console.screen(); }

    void beginLine()
    {
        m_editor = std::make_unique<LineEditor>(m_runtime);
        m_cells.emplace(screen().cursor(), m_counter);
        m_longest = 0;
    }

    void endLine() { screen().endLine(); }

    LineEditor& editor() { return *m_editor; }
    console::TypeAhead& typeAhead() { return m_runtime.typeAhead(); }

    void check()
    {
        const LineEditor& editor = *m_editor;
        const std::string& text = editor.text();
        if (text.size() > LineEditor::maxLength)
            finding("the line is longer than 255 characters");
        if (editor.editCursor() > text.size())
            finding("the edit cursor is beyond the end of the line");
        const TextPosition cursor = screen().cursor();
        if (cursor.row < 1 || cursor.row > console::textRows || cursor.column < 1 || cursor.column > console::textColumns)
            finding("the text cursor is off the screen or in column 81");
        if (m_cells->at(editor.editCursor()) != cursor)
            finding("the text cursor is not on the edit cursor's cell");
        m_longest = std::max(m_longest, text.size());
        for (std::size_t i = 0; i < m_longest; ++i) {
            const std::optional<TextPosition> position = m_cells->at(i);
            if (!position)
                continue;
            const console::Cell& cell = screen().cell(position->row, position->column);
            if (i < text.size()) {
                if (cell.character != static_cast<std::uint8_t>(text[i]) || cell.colour != screen().foreground())
                    finding("a cell does not show the line's character");
            } else if (cell.character != ' ') {
                finding("a cell the line no longer covers is not blank");
            }
        }
    }

private:
    // Other text around the line, so that a cell the editor forgets shows. Made once: writing
    // a whole screen costs more than most inputs.
    static const Screen& filledScreen()
    {
        static const Screen filled = [] {
            Screen screen;
            screen.clearScreen();
            screen.setScreenMode(8);
            screen.setColor(7);
            for (int row = 1; row <= console::textRows; ++row) {
                for (int column = 1; column <= console::textColumns; ++column) {
                    screen.moveCursor({ row, column });
                    screen.writeCharacter('#');
                }
            }
            return screen;
        }();
        return filled;
    }

    // Column 81 is where a prompt that ends in column 80 leaves the cursor.
    void placeStart(std::uint8_t row, std::uint8_t column)
    {
        const TextPosition start { 1 + row % console::textRows, 1 + column % (console::textColumns + 1) };
        screen().moveCursor(start);
    }

    testsupport::ScriptedHost m_host;
    console::Runtime m_runtime { m_host };
    console::Console m_console { m_runtime };
    ScrollCounter m_counter;
    std::unique_ptr<LineEditor> m_editor;
    std::optional<LineCells> m_cells;
    std::size_t m_longest = 0;

public:
    void redirectOutput() { m_host.setOutputRedirected(true); }
};

constexpr std::uint8_t enter = 13;

void keyByKey(Harness& harness, FuzzInput& input)
{
    harness.beginLine();
    while (!input.done()) {
        const Step step = nextStep(input);
        if (step.key) {
            if (harness.editor().handleKey(*step.key)) {
                harness.check();
                harness.endLine();
                harness.beginLine();
            }
        } else {
            harness.editor().putGroup(step.group);
        }
        harness.check();
    }
}

// The keys wait in the buffer, ended by one more Enter, and each line is read whole.
void typedAhead(Harness& harness, FuzzInput& input)
{
    while (!input.done() && harness.typeAhead().size() < console::TypeAhead::capacity - 1) {
        const Step step = nextStep(input);
        if (step.key)
            harness.typeAhead().push(*step.key);
        for (char c : step.group)
            harness.typeAhead().push(KeyEvent::ofCharacter(static_cast<std::uint8_t>(c)));
    }
    harness.typeAhead().push(KeyEvent::ofCharacter(enter));
    while (!harness.typeAhead().empty()) {
        harness.beginLine();
        harness.editor().readLine();
        harness.check();
        harness.endLine();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    const bool typeAhead = input.next() & 1;
    Harness harness(input);
    // The break's final wait for a key is left out, as when output is redirected.
    harness.redirectOutput();
    try {
        if (typeAhead)
            typedAhead(harness, input);
        else
            keyByKey(harness, input);
    } catch (const console::ProgramEnd&) {
        // Ctrl+C: the break.
    }
    return 0;
}
