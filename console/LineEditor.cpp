#include "console/LineEditor.h"

#include "console/PcKeyboard.h"
#include "console/Runtime.h"

#include <algorithm>

namespace console {

namespace {

enum class Action {
    Type,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    WordLeft,
    WordRight,
    Home,
    End,
    EraseToEnd,
    EraseLine,
    ToggleInsert,
    Tab,
    LineFeed, // does nothing but leave insert mode
    Break,
    Beep,
    Ignore,
};

constexpr std::uint8_t lineFeed = 10;
// Lines of the cursor mark in insert mode: the lower half of the cell.
constexpr int insertMarkFirstRow = 4;

constexpr std::uint8_t ctrl(PcKey key) { return characterWithCtrl(key); }
constexpr std::uint8_t alone(PcKey key) { return characterAlone(key); }

// Each character by the key that gives it on the PC keyboard; the same byte read from a
// redirected stream does the same.
Action actionOfCharacter(std::uint8_t character)
{
    switch (character) {
    case 0:
    case ctrl(PcKey::T): // there is no function-key row to switch
        return Action::Ignore;
    case ctrl(PcKey::B):
        return Action::WordLeft;
    case ctrl(PcKey::C):
        return Action::Break;
    case ctrl(PcKey::E):
        return Action::EraseToEnd;
    case ctrl(PcKey::F):
        return Action::WordRight;
    case ctrl(PcKey::G):
    case ctrl(PcKey::L):
    case ctrl(PcKey::Digit6):
    case ctrl(PcKey::Minus):
        return Action::Beep;
    case alone(PcKey::Backspace): // and Ctrl+H
        return Action::Backspace;
    case alone(PcKey::Tab): // and Ctrl+I
        return Action::Tab;
    case ctrl(PcKey::J): // and Ctrl+Enter
        return Action::LineFeed;
    case ctrl(PcKey::K):
        return Action::Home;
    case alone(PcKey::Enter): // and Ctrl+M
        return Action::Enter;
    case ctrl(PcKey::N):
        return Action::End;
    case ctrl(PcKey::R):
        return Action::ToggleInsert;
    case ctrl(PcKey::U):
    case alone(PcKey::Escape): // and Ctrl+[
        return Action::EraseLine;
    case ctrl(PcKey::Backslash):
        return Action::Right;
    case ctrl(PcKey::RightBracket):
        return Action::Left;
    default:
        return Action::Type;
    }
}

bool isFunctionKey(Key key)
{
    return key >= Key::F1 && key <= Key::F12;
}

// The function keys have no texts assigned, so alone they do nothing; with a modifier they are
// keys the editor does not know.
Action actionOfFunctionKey(const KeyEvent& event)
{
    return event.modifiers != 0 ? Action::Beep : Action::Ignore;
}

Action actionWithAlt(const KeyEvent& event)
{
    switch (event.key) {
    case Key::Letter:
    case Key::Digit:
    case Key::Minus:
    case Key::Equals:
        return Action::Beep;
    default:
        return Action::Ignore;
    }
}

Action actionWithCtrl(const KeyEvent& event)
{
    switch (event.key) {
    case Key::Left:
        return Action::WordLeft;
    case Key::Right:
        return Action::WordRight;
    case Key::End:
        return Action::EraseToEnd;
    case Key::Home:
    case Key::PageUp:
    case Key::PageDown:
        return Action::Beep;
    case Key::Digit:
        return event.code == '2' ? Action::Beep : Action::Ignore;
    default:
        return Action::Ignore;
    }
}

// Plain, or with Shift, which changes none of these keys except Tab.
Action actionOfPlainKey(const KeyEvent& event)
{
    switch (event.key) {
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Tab:
        return Action::Beep;
    case Key::Left:
        return Action::Left;
    case Key::Right:
        return Action::Right;
    case Key::Home:
        return Action::Home;
    case Key::End:
        return Action::End;
    case Key::Insert:
        return Action::ToggleInsert;
    case Key::Delete:
        return Action::Delete;
    default:
        return Action::Ignore; // Ctrl+PrtSc among them: there is no printer to copy to
    }
}

Action actionOf(const KeyEvent& event)
{
    if (event.isCharacter())
        return actionOfCharacter(event.character);
    if (isFunctionKey(event.key))
        return actionOfFunctionKey(event);
    if (event.has(Alt))
        return actionWithAlt(event);
    if (event.has(Ctrl))
        return actionWithCtrl(event);
    return actionOfPlainKey(event);
}

bool leavesInsertMode(Action action)
{
    switch (action) {
    case Action::Enter:
    case Action::Left:
    case Action::Right:
    case Action::WordLeft:
    case Action::WordRight:
    case Action::Home:
    case Action::End:
    case Action::EraseToEnd:
    case Action::EraseLine:
    case Action::LineFeed:
    case Action::Break:
        return true;
    default:
        return false;
    }
}

bool isWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isTyped(const KeyEvent& event)
{
    return actionOf(event) == Action::Type;
}

} // namespace

// A prompt that ended in column 80 leaves the cursor in column 81, where no mark can stand:
// the line then starts on a blank at the start of the next row.
LineEditor::LineEditor(Runtime& runtime)
    : m_runtime(runtime)
    , m_screen(runtime.screen())
{
    const TextPosition at = m_screen.cursor();
    if (at.column <= textColumns) {
        m_cells.push_back(at);
        return;
    }
    m_screen.writeCharacter(' ');
    m_cells.push_back({ m_screen.cursor().row, m_screen.cursor().column - 1 });
    m_screen.moveCursor(m_cells.front());
}

std::string LineEditor::readLine()
{
    for (;;) {
        const KeyEvent event = nextEvent();
        if (isTyped(event)) {
            m_group += static_cast<char>(event.character);
            if (m_group.size() == maxGroup || !moreKeysWaiting())
                putPendingGroup();
            continue;
        }
        putPendingGroup();
        if (handleKey(event))
            return m_text;
    }
}

KeyEvent LineEditor::nextEvent()
{
    if (m_runtime.inputRedirected())
        return nextStreamEvent();
    beginTypedLine();
    if (m_runtime.typeAhead().empty())
        waitWithMark();
    return *m_runtime.typeAhead().pop();
}

// A carriage return ends a line and a line feed is ignored, so that lines ended either way
// read alike; a zero byte is no key at all.
KeyEvent LineEditor::nextStreamEvent()
{
    for (;;) {
        m_runtime.checkBreak();
        beginTypedLine();
        const std::optional<std::uint8_t> byte = m_runtime.readInputByte();
        if (!byte) {
            endTypedLine();
            m_runtime.fail(ErrorKind::InputPastEndOfFile);
        }
        if (*byte != 0 && *byte != lineFeed)
            return KeyEvent::ofCharacter(*byte);
    }
}

void LineEditor::beginTypedLine()
{
    if (m_lineBegun)
        return;
    m_lineBegun = true;
    m_screen.typedLineBegins();
}

void LineEditor::endTypedLine()
{
    if (m_lineBegun)
        m_screen.typedLineEnds();
}

// Bytes of a stream are put in one at a time: whether more are waiting is not known without
// waiting for them.
bool LineEditor::moreKeysWaiting()
{
    return !m_runtime.inputRedirected() && !m_runtime.typeAhead().empty();
}

// The mark is shown only while nothing happens; a break during the wait writes over its cell.
void LineEditor::waitWithMark()
{
    toggleMark();
    m_runtime.waitForKeyEvent();
    toggleMark();
}

void LineEditor::toggleMark()
{
    m_screen.invertCell(m_screen.cursor(), m_screen.foreground(), m_insertMode ? insertMarkFirstRow : 0);
}

void LineEditor::putPendingGroup()
{
    if (m_group.empty())
        return;
    putGroup(m_group);
    m_group.clear();
}

void LineEditor::putGroup(std::string_view characters)
{
    const std::size_t count = characters.size();
    const std::size_t newLength = m_insertMode ? m_text.size() + count : std::max(m_text.size(), m_editCursor + count);
    if (newLength > maxLength) {
        m_runtime.beep();
        return;
    }
    if (m_insertMode)
        m_text.insert(m_editCursor, characters);
    else
        m_text.replace(m_editCursor, count, characters);
    m_editCursor += count;
    echo();
    placeCursor();
}

bool LineEditor::handleKey(const KeyEvent& event)
{
    const Action action = actionOf(event);
    if (leavesInsertMode(action))
        m_insertMode = false;
    switch (action) {
    case Action::Type:
        putGroup(std::string(1, static_cast<char>(event.character)));
        return false;
    case Action::Enter:
        endTypedLine();
        return true;
    case Action::Backspace:
        if (m_editCursor > 0)
            erase(--m_editCursor, 1);
        else
            erase(0, 1);
        break;
    case Action::Delete:
        erase(m_editCursor, 1);
        break;
    case Action::Left:
        m_editCursor -= m_editCursor > 0 ? 1 : 0;
        break;
    case Action::Right:
        moveRight();
        return false;
    case Action::WordLeft:
        wordLeft();
        break;
    case Action::WordRight:
        wordRight();
        break;
    case Action::Home:
        m_editCursor = 0;
        break;
    case Action::End:
        m_editCursor = m_text.size();
        break;
    case Action::EraseToEnd:
        m_text.resize(m_editCursor);
        break;
    case Action::EraseLine:
        m_text.clear();
        m_editCursor = 0;
        break;
    case Action::ToggleInsert:
        m_insertMode = !m_insertMode;
        break;
    case Action::Tab:
        typeTab();
        return false;
    case Action::Break:
        breakProgram();
    case Action::Beep:
        m_runtime.beep();
        return false;
    case Action::LineFeed:
    case Action::Ignore:
        return false;
    }
    echo();
    placeCursor();
    return false;
}

void LineEditor::erase(std::size_t position, std::size_t count)
{
    if (position < m_text.size())
        m_text.erase(position, count);
}

// At the end of the line, Right types a blank.
void LineEditor::moveRight()
{
    if (m_editCursor < m_text.size()) {
        ++m_editCursor;
        placeCursor();
        return;
    }
    putGroup(" ");
}

void LineEditor::wordLeft()
{
    while (m_editCursor > 0 && !isWordCharacter(m_text[m_editCursor - 1]))
        --m_editCursor;
    while (m_editCursor > 0 && isWordCharacter(m_text[m_editCursor - 1]))
        --m_editCursor;
}

void LineEditor::wordRight()
{
    while (m_editCursor < m_text.size() && isWordCharacter(m_text[m_editCursor]))
        ++m_editCursor;
    while (m_editCursor < m_text.size() && !isWordCharacter(m_text[m_editCursor]))
        ++m_editCursor;
}

// Blanks to the next multiple of eight counted from the line's start, in the current mode.
void LineEditor::typeTab()
{
    putGroup(std::string(8 - m_editCursor % 8, ' '));
}

// "*Break*" is written where the edit cursor stands.
void LineEditor::breakProgram()
{
    endTypedLine();
    placeCursor();
    m_runtime.breakProgram();
}

// Writes exactly the cells whose character changed, and blanks where the line got shorter.
void LineEditor::echo()
{
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (i >= m_shown.size() || m_shown[i] != m_text[i])
            writeCell(i, static_cast<std::uint8_t>(m_text[i]));
    }
    for (std::size_t i = m_text.size(); i < m_shown.size(); ++i)
        writeCell(i, ' ');
    m_shown = m_text;
}

// A cell not used before follows the last one; writing into it may end the row and scroll the
// text window, which takes the line's earlier cells up with it. Row 25 never scrolls.
void LineEditor::writeCell(std::size_t index, std::uint8_t character)
{
    if (index < m_cells.size()) {
        m_screen.moveCursor(m_cells[index]);
        m_screen.writeCharacter(character);
        return;
    }
    const TextPosition last = m_cells.back();
    m_screen.moveCursor({ last.row, last.column + 1 });
    const bool scrolls = last.column == textColumns && last.row >= textWindowRows;
    m_screen.writeCharacter(character);
    if (scrolls) {
        for (TextPosition& cell : m_cells) {
            if (cell.row <= textWindowRows)
                --cell.row;
        }
    }
    m_cells.push_back({ m_screen.cursor().row, m_screen.cursor().column - 1 });
}

// The text cursor goes onto the edit cursor's cell. At the end of a line that ends in column
// 80 that cell is on the next row and gets a blank, so that the mark never stands in column 81.
void LineEditor::placeCursor()
{
    if (m_editCursor == m_cells.size()) {
        const TextPosition last = m_cells.back();
        if (last.column < textColumns)
            m_cells.push_back({ last.row, last.column + 1 });
        else
            writeCell(m_editCursor, ' ');
    }
    m_screen.moveCursor(m_cells[m_editCursor]);
}

} // namespace console
