#pragma once

// What a terminal can show, after the character set of its locale. A UTF-8 terminal gets every
// glyph; a Latin-1 or Latin-9 terminal gets the characters its set has as single bytes; any
// other terminal plain ASCII. A character the set lacks becomes the one ASCII character that
// looks most like it (ü a u, ≡ an =, ╱ a /), so that every cell stays one character wide.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

enum class TerminalCharset {
    Utf8,
    Latin1, // ISO 8859-1 and Windows-1252
    Latin9, // ISO 8859-15
    Ascii,
};

// From the codeset the C library reports for the locale (nl_langinfo(CODESET)), or, when the
// locale is named but not installed here, from the codeset in its name ("de_DE.UTF-8"): the
// terminal that named it is set up for it all the same. Nothing named is the C locale: ASCII.
TerminalCharset terminalCharsetOf(std::optional<std::string_view> codeset, std::string_view localeName);

// The charset of this process's locale from LC_ALL, LC_CTYPE and LANG. The program's own locale
// stays as it was.
TerminalCharset terminalCharsetOfLocale();

// The character a single byte of a terminal's charset stands for: any byte of Latin-1 or Latin-9,
// a byte below 128 in ASCII. Nothing for UTF-8, whose characters may take several bytes.
std::optional<char32_t> characterOfByte(std::uint8_t byte, TerminalCharset charset);

// The character in the terminal's charset; the ASCII look-alike when the charset lacks it.
void appendInCharset(std::string& out, char32_t character, TerminalCharset charset);
// UTF-8 text in the terminal's charset, a character at a time.
std::string inCharset(std::string_view utf8, TerminalCharset charset);

} // namespace host
