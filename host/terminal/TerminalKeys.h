#pragma once

// The keyboard of a terminal in raw mode: the bytes it sends, turned into the console's key
// events. The usual xterm and VT sequences give the special keys with their modifiers, text
// (UTF-8, or a byte a character in a single-byte charset) gives characters of code page 437,
// and control characters stand for themselves.
//
// A terminal has no Ctrl+Break or Pause key, so two combinations that the line editor gives no
// meaning are reserved for them: Ctrl+Alt+C (Esc, then 3) breaks and Ctrl+Alt+S (Esc, then 19)
// pauses.

#include "console/KeyEvent.h"
#include "host/terminal/TerminalCharset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct TerminalInput {
    enum class Kind { Key, Break, Pause };
    Kind kind = Kind::Key;
    console::KeyEvent key;

    static TerminalInput ofKey(const console::KeyEvent& key) { return { Kind::Key, key }; }
    friend bool operator==(const TerminalInput&, const TerminalInput&) = default;
};

inline constexpr std::uint8_t breakSecondByte = 0x03; // Ctrl+Alt+C
inline constexpr std::uint8_t pauseSecondByte = 0x13; // Ctrl+Alt+S

class TerminalKeys {
public:
    // Text comes in the terminal's charset: UTF-8, or one byte a character.
    explicit TerminalKeys(TerminalCharset charset = TerminalCharset::Utf8)
        : m_charset(charset)
    {
    }

    // Takes one byte as it comes from the terminal; the keys it completes go to `out`.
    void feed(std::uint8_t byte, std::vector<TerminalInput>& out);
    // The bytes so far end in an unfinished sequence, such as a lone Esc: only the next byte
    // or a short silence tells what was pressed.
    bool waiting() const { return !m_held.empty(); }
    // The terminal stayed silent: what is held was typed as it stands (a lone Esc is Esc).
    void timeOut(std::vector<TerminalInput>& out);

private:
    enum class Progress { Incomplete, Done };

    Progress decodeHeld(std::vector<TerminalInput>& out);
    Progress decodeEscape(std::vector<TerminalInput>& out);
    Progress decodeSs3(std::vector<TerminalInput>& out);
    Progress decodeCsi(std::vector<TerminalInput>& out);
    Progress giveUpWhenTooLong(std::vector<TerminalInput>& out);
    Progress decodeText(std::vector<TerminalInput>& out);
    void emitAltWith(std::uint8_t byte, std::vector<TerminalInput>& out);

    TerminalCharset m_charset;
    std::string m_held;
};

} // namespace host
