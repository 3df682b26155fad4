#pragma once

// The keyboard of a terminal in raw mode: the bytes it sends, turned into the keys of the PC
// keyboard that send them, whose meaning the console's PcKeyboard gives. The usual xterm and VT
// sequences are the special keys with their modifiers, Esc before a key is Alt with it, and a
// control byte is the key that sends it: Enter, Tab, Esc, Backspace (127), or Ctrl with a
// letter or with [ \ ] 6 - (0 is Ctrl+2). Text (UTF-8, or a byte a character in a single-byte
// charset) gives characters of code page 437; what the terminal sends that is no key known
// here is still a key press, one without a meaning.
//
// A terminal has no Ctrl+Break or Pause key, so two combinations that the line editor gives no
// meaning are reserved for them: Ctrl+Alt+C (Esc, then 3) is Ctrl+Break and Ctrl+Alt+S (Esc,
// then 19) is Pause.

#include "console/InputEvent.h"
#include "host/terminal/TerminalCharset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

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
    void feed(std::uint8_t byte, std::vector<console::InputEvent>& out);
    // The bytes so far end in an unfinished sequence, such as a lone Esc: only the next byte
    // or a short silence tells what was pressed.
    bool waiting() const { return !m_held.empty(); }
    // The terminal stayed silent: what is held was typed as it stands (a lone Esc is Esc).
    void timeOut(std::vector<console::InputEvent>& out);

private:
    enum class Progress { Incomplete, Done };

    Progress decodeHeld(std::vector<console::InputEvent>& out);
    Progress decodeEscape(std::vector<console::InputEvent>& out);
    Progress decodeSs3(std::vector<console::InputEvent>& out);
    Progress decodeCsi(std::vector<console::InputEvent>& out);
    Progress giveUpWhenTooLong(std::vector<console::InputEvent>& out);
    Progress decodeText(std::vector<console::InputEvent>& out);
    void emitAltWith(std::uint8_t byte, std::vector<console::InputEvent>& out);

    TerminalCharset m_charset;
    std::string m_held;
};

} // namespace host
