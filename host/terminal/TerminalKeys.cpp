#include "host/terminal/TerminalKeys.h"

#include "console/PcKeyboard.h"
#include "console/Utf8.h"

#include <algorithm>
#include <array>
#include <optional>

namespace host {

using console::InputEvent;
using console::PcKey;

namespace {

constexpr std::uint8_t escape = 0x1B;
// Longer than any sequence a keyboard sends: whatever runs on this long is no key.
constexpr std::size_t longestSequence = 32;

// A press that the terminal sent but that names no key known here.
InputEvent unknownKey(std::uint8_t modifiers = 0) { return InputEvent::specialKey(console::Key::Other, modifiers); }

InputEvent pcKey(PcKey key, std::uint8_t modifiers = 0)
{
    return console::inputOf({ key, modifiers }).value_or(unknownKey(modifiers));
}

InputEvent typedText(char32_t character)
{
    const auto cp437 = console::typedCharacter(character);
    return cp437 ? InputEvent::character(*cp437) : unknownKey();
}

// The key that sends a control byte.
InputEvent controlKey(std::uint8_t byte)
{
    using console::Ctrl;
    switch (byte) {
    case 0: return pcKey(PcKey::Digit2, Ctrl);
    case 9: return pcKey(PcKey::Tab);
    case 13: return pcKey(PcKey::Enter);
    case escape: return pcKey(PcKey::Escape);
    case 28: return pcKey(PcKey::Backslash, Ctrl);
    case 29: return pcKey(PcKey::RightBracket, Ctrl);
    case 30: return pcKey(PcKey::Digit6, Ctrl);
    case 31: return pcKey(PcKey::Minus, Ctrl);
    case 0x7F: return pcKey(PcKey::Backspace);
    default: return pcKey(console::letterKey(static_cast<char>('A' + byte - 1)), Ctrl);
    }
}

// A byte that stands alone: a character, or the key that sends it.
InputEvent plainByte(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return InputEvent::character(byte);
    return controlKey(byte);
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
std::optional<PcKey> letterKey(char final)
{
    switch (final) {
    case 'A': return PcKey::Up;
    case 'B': return PcKey::Down;
    case 'C': return PcKey::Right;
    case 'D': return PcKey::Left;
    case 'H': return PcKey::Home;
    case 'F': return PcKey::End;
    case 'P': return PcKey::F1;
    case 'Q': return PcKey::F2;
    case 'R': return PcKey::F3;
    case 'S': return PcKey::F4;
    default: return std::nullopt;
    }
}

// The keys of "CSI number ~".
std::optional<PcKey> tildeKey(int number)
{
    switch (number) {
    case 1: case 7: return PcKey::Home;
    case 2: return PcKey::Insert;
    case 3: return PcKey::Delete;
    case 4: case 8: return PcKey::End;
    case 5: return PcKey::PageUp;
    case 6: return PcKey::PageDown;
    case 11: return PcKey::F1;
    case 12: return PcKey::F2;
    case 13: return PcKey::F3;
    case 14: return PcKey::F4;
    case 15: return PcKey::F5;
    case 17: return PcKey::F6;
    case 18: return PcKey::F7;
    case 19: return PcKey::F8;
    case 20: return PcKey::F9;
    case 21: return PcKey::F10;
    case 23: return PcKey::F11;
    case 24: return PcKey::F12;
    default: return std::nullopt;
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

InputEvent csiKey(const std::string& parameters, char final)
{
    const auto numbers = parametersOf(parameters);
    const std::uint8_t modifiers = modifiersOf(numbers[1]);
    if (auto key = letterKey(final))
        return pcKey(*key, modifiers);
    if (final == 'Z')
        return pcKey(PcKey::Tab, modifiers | console::Shift);
    if (auto key = final == '~' ? tildeKey(numbers[0]) : std::nullopt)
        return pcKey(*key, modifiers);
    return unknownKey(modifiers);
}

// The keypad's keys in application mode, which a terminal may send although not asked to.
InputEvent ss3Key(int modifierParameter, char final)
{
    if (auto key = letterKey(final))
        return pcKey(*key, modifiersOf(modifierParameter));
    if (final == 'M')
        return pcKey(PcKey::Enter);
    if (final >= 'p' && final <= 'y')
        return InputEvent::character(static_cast<std::uint8_t>('0' + (final - 'p')));
    constexpr std::string_view finals = "jklmnoX";
    constexpr std::string_view characters = "*+,-./=";
    if (const auto at = finals.find(final); at != std::string_view::npos)
        return InputEvent::character(static_cast<std::uint8_t>(characters[at]));
    return unknownKey();
}

} // namespace

void TerminalKeys::feed(std::uint8_t byte, std::vector<InputEvent>& out)
{
    m_held.push_back(static_cast<char>(byte));
    while (!m_held.empty() && decodeHeld(out) == Progress::Done) { }
}

void TerminalKeys::timeOut(std::vector<InputEvent>& out)
{
    if (m_held.empty())
        return;
    if (m_held.size() == 1 && static_cast<std::uint8_t>(m_held[0]) == escape)
        out.push_back(pcKey(PcKey::Escape));
    else if (m_held.size() == 2 && static_cast<std::uint8_t>(m_held[0]) == escape)
        emitAltWith(static_cast<std::uint8_t>(m_held[1]), out);
    else
        out.push_back(unknownKey());
    m_held.clear();
}

TerminalKeys::Progress TerminalKeys::decodeHeld(std::vector<InputEvent>& out)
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
TerminalKeys::Progress TerminalKeys::decodeEscape(std::vector<InputEvent>& out)
{
    if (m_held.size() < 2)
        return Progress::Incomplete;
    const auto second = static_cast<std::uint8_t>(m_held[1]);
    if (second == escape || second >= 0x80) {
        // Esc itself; the byte after it begins the next key.
        out.push_back(pcKey(PcKey::Escape));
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
TerminalKeys::Progress TerminalKeys::decodeSs3(std::vector<InputEvent>& out)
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
TerminalKeys::Progress TerminalKeys::decodeCsi(std::vector<InputEvent>& out)
{
    if (m_held.size() >= 3 && m_held[2] == '[') {
        if (m_held.size() < 4)
            return Progress::Incomplete;
        const char final = m_held[3];
        out.push_back(final >= 'A' && final <= 'E' ? pcKey(console::functionKey(1 + (final - 'A'))) : unknownKey());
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

TerminalKeys::Progress TerminalKeys::giveUpWhenTooLong(std::vector<InputEvent>& out)
{
    if (m_held.size() < longestSequence)
        return Progress::Incomplete;
    out.push_back(unknownKey());
    m_held.clear();
    return Progress::Done;
}

TerminalKeys::Progress TerminalKeys::decodeText(std::vector<InputEvent>& out)
{
    if (m_charset != TerminalCharset::Utf8) {
        const auto typed = characterOfByte(static_cast<std::uint8_t>(m_held[0]), m_charset);
        out.push_back(typed ? typedText(*typed) : unknownKey());
        m_held.erase(0, 1);
        return Progress::Done;
    }
    const console::Utf8Character decoded = console::decodeUtf8(m_held);
    if (decoded.status == console::Utf8Character::Status::Incomplete)
        return Progress::Incomplete;
    out.push_back(decoded.status == console::Utf8Character::Status::Decoded ? typedText(decoded.character) : unknownKey());
    m_held.erase(0, decoded.length);
    return Progress::Done;
}

// Alt held with a key: a terminal sends Esc before the key's own byte.
void TerminalKeys::emitAltWith(std::uint8_t byte, std::vector<InputEvent>& out)
{
    using console::Alt;
    using console::Ctrl;
    using console::Shift;
    if (byte == breakSecondByte)
        out.push_back(pcKey(PcKey::Pause, Ctrl));
    else if (byte == pauseSecondByte)
        out.push_back(pcKey(PcKey::Pause));
    else if (byte >= 'a' && byte <= 'z')
        out.push_back(pcKey(console::letterKey(static_cast<char>(byte - 'a' + 'A')), Alt));
    else if (byte >= 'A' && byte <= 'Z')
        out.push_back(pcKey(console::letterKey(static_cast<char>(byte)), Alt | Shift));
    else if (byte >= '0' && byte <= '9')
        out.push_back(pcKey(console::digitKey(static_cast<char>(byte)), Alt));
    else if (byte == '-')
        out.push_back(pcKey(PcKey::Minus, Alt));
    else if (byte == '=')
        out.push_back(pcKey(PcKey::Equals, Alt));
    else if (byte < 0x20 || byte == 0x7F)
        out.push_back(unknownKey(Alt | Ctrl));
    else
        out.push_back(pcKey(PcKey::Other, Alt));
}

} // namespace host
