#include "host/terminal/TerminalKeys.h"

#include "console/Cp437.h"

#include <algorithm>
#include <array>

namespace host {

using console::Key;
using console::KeyEvent;

namespace {

constexpr std::uint8_t escape = 0x1B;
// Longer than any sequence a keyboard sends: whatever runs on this long is no key.
constexpr std::size_t longestSequence = 32;

TerminalInput character(std::uint8_t code) { return TerminalInput::ofKey(KeyEvent::ofCharacter(code)); }
TerminalInput special(Key key, std::uint8_t modifiers = 0, std::uint8_t code = 0)
{
    return TerminalInput::ofKey(KeyEvent::ofKey(key, modifiers, code));
}
TerminalInput unknownKey(std::uint8_t modifiers = 0) { return special(Key::Other, modifiers); }

// A byte that stands alone. The terminal's Backspace key sends 127; a PC's sends 8.
TerminalInput plainByte(std::uint8_t byte)
{
    if (byte == 0)
        return special(Key::Digit, console::Ctrl, '2');
    if (byte == 0x7F)
        return character(8);
    return character(byte);
}

// The modifier parameter of xterm's sequences: 1 plus Shift 1, Alt 2, Ctrl 4, Meta 8.
std::uint8_t modifiersOf(int parameter)
{
    const int bits = parameter > 1 ? parameter - 1 : 0;
    std::uint8_t modifiers = 0;
    if (bits & 1)
        modifiers |= console::Shift;
    if (bits & (2 | 8))
        modifiers |= console::Alt;
    if (bits & 4)
        modifiers |= console::Ctrl;
    return modifiers;
}

// The keys that both CSI and SS3 sequences end in a letter for.
bool letterKey(char final, Key& key)
{
    switch (final) {
    case 'A': key = Key::Up; return true;
    case 'B': key = Key::Down; return true;
    case 'C': key = Key::Right; return true;
    case 'D': key = Key::Left; return true;
    case 'H': key = Key::Home; return true;
    case 'F': key = Key::End; return true;
    case 'P': key = Key::F1; return true;
    case 'Q': key = Key::F2; return true;
    case 'R': key = Key::F3; return true;
    case 'S': key = Key::F4; return true;
    default: return false;
    }
}

// The keys of "CSI number ~".
Key tildeKey(int number)
{
    switch (number) {
    case 1: case 7: return Key::Home;
    case 2: return Key::Insert;
    case 3: return Key::Delete;
    case 4: case 8: return Key::End;
    case 5: return Key::PageUp;
    case 6: return Key::PageDown;
    case 11: return Key::F1;
    case 12: return Key::F2;
    case 13: return Key::F3;
    case 14: return Key::F4;
    case 15: return Key::F5;
    case 17: return Key::F6;
    case 18: return Key::F7;
    case 19: return Key::F8;
    case 20: return Key::F9;
    case 21: return Key::F10;
    case 23: return Key::F11;
    case 24: return Key::F12;
    default: return Key::Other;
    }
}

// The numbers of a CSI sequence's parameters, "1;5" → {1, 5}; sub-parameters after ':' are
// dropped, a missing number is 0.
std::array<int, 2> parametersOf(const std::string& text)
{
    std::array<int, 2> numbers {};
    std::size_t index = 0;
    bool inSubParameter = false;
    for (char byte : text) {
        if (byte == ';') {
            ++index;
            inSubParameter = false;
        } else if (byte == ':') {
            inSubParameter = true;
        } else if (byte >= '0' && byte <= '9' && !inSubParameter && index < numbers.size()) {
            numbers[index] = numbers[index] * 10 + (byte - '0');
            if (numbers[index] > 100000)
                numbers[index] = 100000;
        }
    }
    return numbers;
}

TerminalInput csiKey(const std::string& parameters, char final)
{
    const auto numbers = parametersOf(parameters);
    const std::uint8_t modifiers = modifiersOf(numbers[1]);
    Key key = Key::Other;
    if (letterKey(final, key))
        return special(key, modifiers);
    if (final == 'Z')
        return special(Key::Tab, modifiers | console::Shift);
    if (final == '~')
        return special(tildeKey(numbers[0]), modifiers);
    return unknownKey(modifiers);
}

// The keypad's keys in application mode, which a terminal may send although not asked to.
TerminalInput ss3Key(int modifierParameter, char final)
{
    Key key = Key::Other;
    if (letterKey(final, key))
        return special(key, modifiersOf(modifierParameter));
    if (final == 'M')
        return character('\r');
    if (final >= 'p' && final <= 'y')
        return character(static_cast<std::uint8_t>('0' + (final - 'p')));
    constexpr std::string_view finals = "jklmnoX";
    constexpr std::string_view characters = "*+,-./=";
    if (const auto at = finals.find(final); at != std::string_view::npos)
        return character(static_cast<std::uint8_t>(characters[at]));
    return unknownKey();
}

} // namespace

void TerminalKeys::feed(std::uint8_t byte, std::vector<TerminalInput>& out)
{
    m_held.push_back(static_cast<char>(byte));
    while (!m_held.empty() && decodeHeld(out) == Progress::Done) { }
}

void TerminalKeys::timeOut(std::vector<TerminalInput>& out)
{
    if (m_held.empty())
        return;
    if (m_held.size() == 1 && static_cast<std::uint8_t>(m_held[0]) == escape)
        out.push_back(character(escape));
    else if (m_held.size() == 2 && static_cast<std::uint8_t>(m_held[0]) == escape)
        emitAltWith(static_cast<std::uint8_t>(m_held[1]), out);
    else
        out.push_back(unknownKey());
    m_held.clear();
}

TerminalKeys::Progress TerminalKeys::decodeHeld(std::vector<TerminalInput>& out)
{
    const auto first = static_cast<std::uint8_t>(m_held[0]);
    if (first == escape)
        return decodeEscape(out);
    if (first >= 0x80)
        return decodeText(out);
    out.push_back(plainByte(first));
    m_held.erase(0, 1);
    return Progress::Done;
}

// Esc and what follows it: a CSI or SS3 sequence, Alt with a key, or Esc alone.
TerminalKeys::Progress TerminalKeys::decodeEscape(std::vector<TerminalInput>& out)
{
    if (m_held.size() < 2)
        return Progress::Incomplete;
    const auto second = static_cast<std::uint8_t>(m_held[1]);
    if (second == escape || second >= 0x80) {
        // Esc itself; the byte after it begins the next key.
        out.push_back(character(escape));
        m_held.erase(0, 1);
        return Progress::Done;
    }
    if (second != '[' && second != 'O') {
        emitAltWith(second, out);
        m_held.erase(0, 2);
        return Progress::Done;
    }
    return second == 'O' ? decodeSs3(out) : decodeCsi(out);
}

// Esc O, an optional modifier number and a final letter.
TerminalKeys::Progress TerminalKeys::decodeSs3(std::vector<TerminalInput>& out)
{
    std::size_t end = 2;
    int modifierParameter = 0;
    while (end < m_held.size() && m_held[end] >= '0' && m_held[end] <= '9')
        modifierParameter = std::min(modifierParameter * 10 + (m_held[end++] - '0'), 100000);
    if (end == m_held.size())
        return giveUpWhenTooLong(out);
    out.push_back(ss3Key(modifierParameter, m_held[end]));
    m_held.erase(0, end + 1);
    return Progress::Done;
}

// Esc [, parameters and a final byte; or the Linux console's function keys, Esc [ [ A … E.
TerminalKeys::Progress TerminalKeys::decodeCsi(std::vector<TerminalInput>& out)
{
    if (m_held.size() >= 3 && m_held[2] == '[') {
        if (m_held.size() < 4)
            return Progress::Incomplete;
        const char final = m_held[3];
        out.push_back(final >= 'A' && final <= 'E' ? special(static_cast<Key>(static_cast<int>(Key::F1) + (final - 'A')))
                                                   : unknownKey());
        m_held.erase(0, 4);
        return Progress::Done;
    }
    for (std::size_t end = 2; end < m_held.size(); ++end) {
        const auto byte = static_cast<std::uint8_t>(m_held[end]);
        if (byte >= 0x40 && byte <= 0x7E) {
            out.push_back(csiKey(m_held.substr(2, end - 2), static_cast<char>(byte)));
            m_held.erase(0, end + 1);
            return Progress::Done;
        }
        if (byte < 0x20 || byte > 0x7E) {
            // Broken off: the bytes so far were some key; this one begins the next.
            out.push_back(unknownKey());
            m_held.erase(0, end);
            return Progress::Done;
        }
    }
    return giveUpWhenTooLong(out);
}

TerminalKeys::Progress TerminalKeys::giveUpWhenTooLong(std::vector<TerminalInput>& out)
{
    if (m_held.size() < longestSequence)
        return Progress::Incomplete;
    out.push_back(unknownKey());
    m_held.clear();
    return Progress::Done;
}

TerminalKeys::Progress TerminalKeys::decodeText(std::vector<TerminalInput>& out)
{
    if (m_charset != TerminalCharset::Utf8) {
        const auto typed = characterOfByte(static_cast<std::uint8_t>(m_held[0]), m_charset);
        const auto cp437 = typed ? console::cp437Of(*typed) : std::nullopt;
        out.push_back(cp437 ? character(*cp437) : unknownKey());
        m_held.erase(0, 1);
        return Progress::Done;
    }
    const console::Utf8Character decoded = console::decodeUtf8(m_held);
    if (decoded.status == console::Utf8Character::Status::Incomplete)
        return Progress::Incomplete;
    const auto cp437 = decoded.status == console::Utf8Character::Status::Decoded ? console::cp437Of(decoded.character)
                                                                                 : std::nullopt;
    out.push_back(cp437 ? character(*cp437) : unknownKey());
    m_held.erase(0, decoded.length);
    return Progress::Done;
}

// Alt held with a key: a terminal sends Esc before the key's own byte.
void TerminalKeys::emitAltWith(std::uint8_t byte, std::vector<TerminalInput>& out)
{
    using console::Alt;
    if (byte == breakSecondByte) {
        out.push_back({ TerminalInput::Kind::Break, {} });
        return;
    }
    if (byte == pauseSecondByte) {
        out.push_back({ TerminalInput::Kind::Pause, {} });
        return;
    }
    if (byte >= 'a' && byte <= 'z')
        out.push_back(special(Key::Letter, Alt, static_cast<std::uint8_t>(byte - 'a' + 'A')));
    else if (byte >= 'A' && byte <= 'Z')
        out.push_back(special(Key::Letter, Alt | console::Shift, byte));
    else if (byte >= '0' && byte <= '9')
        out.push_back(special(Key::Digit, Alt, byte));
    else if (byte == '-')
        out.push_back(special(Key::Minus, Alt));
    else if (byte == '=')
        out.push_back(special(Key::Equals, Alt));
    else if (byte < 0x20 || byte == 0x7F)
        out.push_back(unknownKey(Alt | console::Ctrl));
    else
        out.push_back(unknownKey(Alt));
}

} // namespace host
