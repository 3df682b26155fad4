/*
 * Works out which character set a terminal's locale implies, then converts between that set and
 * Unicode in both directions. terminalCharsetOfLocale gathers the locale's name and codeset and
 * leaves the choice to terminalCharsetOf, which compares normalised names. characterOfByte turns
 * an input byte into a character; appendInCharset turns a character into output, and inCharset
 * runs it over a whole UTF-8 text. Characters not written in the set itself go through
 * asciiLookAlike, which gives exactly one ASCII character for any code point. No state is kept
 * between calls.
 */
#include "host/terminal/TerminalCharset.h"

#include "console/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <utility>

namespace host {

namespace {

// Lower case, without '-' and '_': "UTF-8", "utf8" and "UTF_8" are one name.
std::string normalised(std::string_view name)
{
    std::string result;
    for (char c : name)
        if (c != '-' && c != '_')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

TerminalCharset charsetNamed(std::string_view name)
{
    const std::string key = normalised(name);
    if (key == "utf8")
        return TerminalCharset::Utf8;
    if (key == "iso88591" || key == "latin1" || key == "cp1252")
        return TerminalCharset::Latin1;
    if (key == "iso885915" || key == "latin9")
        return TerminalCharset::Latin9;
    // Every other name ends here, the empty one included, since plain ASCII asks least of a
    // terminal. glibc's "ANSI_X3.4-1968" for the C locale is one such name.
    return TerminalCharset::Ascii;
}

// "language_TERRITORY.codeset@modifier": the codeset.
std::string_view codesetInName(std::string_view name)
{
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return {};
    name.remove_prefix(dot + 1);
    // Without an '@', find gives npos and substr takes the rest: "de_DE.ISO-8859-15@euro" and
    // "de_DE.ISO-8859-15" both give "ISO-8859-15".
    return name.substr(0, name.find('@'));
}

// The ASCII look-alikes of the Latin-1 characters from U+00A0 on.
constexpr std::string_view latin1LookAlikes = " !cL*Y|S\"ca<--r-o+23'uP.,1o>423?"
                                              "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPs"
                                              "aaaaaaaceeeeiiiidnooooo/ouuuuypy";

// The other glyphs of code page 437 and of the terminal's drawing, in order of code point.
constexpr std::array<std::pair<char32_t, char>, 61> lookAlikes = { {
    { U'ƒ', 'f' }, { U'Γ', 'G' }, { U'Θ', 'O' }, { U'Σ', 'S' }, { U'Φ', 'F' }, { U'Ω', 'O' },
    { U'α', 'a' }, { U'δ', 'd' }, { U'ε', 'e' }, { U'π', 'p' }, { U'σ', 's' }, { U'τ', 't' },
    { U'φ', 'f' }, { U'•', '*' }, { U'‼', '!' }, { U'ⁿ', 'n' }, { U'₧', 'P' }, { U'←', '<' },
    { U'↑', '^' }, { U'→', '>' }, { U'↓', 'v' }, { U'↔', '-' }, { U'↕', '|' }, { U'↨', '|' },
    { U'∙', '.' }, { U'√', 'v' }, { U'∞', '8' }, { U'∟', 'L' }, { U'∩', 'n' }, { U'≈', '~' },
    { U'≡', '=' }, { U'≤', '<' }, { U'≥', '>' }, { U'⌂', '^' }, { U'⌐', '-' }, { U'⌠', '|' },
    { U'⌡', '|' }, { U'╱', '/' }, { U'╲', '\\' }, { U'╳', 'X' }, { U'▀', '"' }, { U'▄', '_' },
    { U'█', '#' }, { U'▌', '[' }, { U'▐', ']' }, { U'░', '.' }, { U'▒', ':' }, { U'▓', '#' },
    { U'■', '#' }, { U'▬', '-' }, { U'▲', '^' }, { U'►', '>' }, { U'▼', 'v' }, { U'◄', '<' },
    { U'○', 'o' }, { U'◘', '#' }, { U'◙', '#' }, { U'☺', 'o' }, { U'☻', 'o' }, { U'☼', '*' },
    { U'♪', 'd' },
} };

bool horizontalLine(char32_t c)
{
    // The dashed lines U+2504 to U+250B alternate in pairs, two horizontal and then two vertical,
    // so the remainder by 4 tells them apart: U+2508 leaves 0 and is horizontal, U+250A leaves 2
    // and is vertical.
    return c == U'─' || c == U'━' || (c >= U'┄' && c <= U'┉' && c % 4 < 2) || c == U'╌' || c == U'╍';
}

bool verticalLine(char32_t c)
{
    return c == U'│' || c == U'┃' || c == U'║' || (c >= U'┄' && c <= U'┋' && c % 4 >= 2) || c == U'╎' || c == U'╏';
}

char asciiLookAlike(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // ü is U+00FC, so index 0x5C = 92, the 'u' in the third row. U+0080 to U+009F match no test
    // here and end as '?'.
    if (c >= 0xA0 && c < 0x100)
        return latin1LookAlikes[c - 0xA0];
    // The binary search needs the table sorted by code point. Pairs compare by their second member
    // on a tie, and '\0' is below every look-alike, so the search stops at the entry for c itself
    // and not after it.
    const auto found = std::lower_bound(lookAlikes.begin(), lookAlikes.end(), std::pair<char32_t, char> { c, '\0' });
    if (found != lookAlikes.end() && found->first == c)
        return found->second;
    // The single cases must precede the box range below, which would turn ═ and the plain lines
    // into '+' as well.
    if (c == U'═')
        return '=';
    if (horizontalLine(c))
        return '-';
    if (verticalLine(c))
        return '|';
    if (c >= U'─' && c <= U'╿') // the corners, tees and crosses of the box lines
        return '+';
    if (c >= U'▀' && c <= U'▟')
        return '#';
    if (c == U'♥' || c == U'♦' || c == U'♣' || c == U'♠' || c == U'♫')
        return '*';
    if (c == U'♂' || c == U'♀')
        return 'o';
    return '?';
}

// The eight places where Latin-9 has other characters than Latin-1 (€, Š, š, Ž, ž, Œ, œ, Ÿ).
bool replacedInLatin9(char32_t c)
{
    return c == 0xA4 || c == 0xA6 || c == 0xA8 || c == 0xB4 || c == 0xB8 || c == 0xBC || c == 0xBD || c == 0xBE;
}

} // namespace

TerminalCharset terminalCharsetOf(std::optional<std::string_view> codeset, std::string_view localeName)
{
    // A reported codeset decides alone: if it is unknown the answer is ASCII, whatever the
    // locale's name says.
    if (codeset)
        return charsetNamed(*codeset);
    return charsetNamed(codesetInName(localeName));
}

TerminalCharset terminalCharsetOfLocale()
{
    std::string_view name;
    // The order is the C library's own precedence, and an empty variable counts as unset: with
    // LC_ALL="" and LANG="de_DE.UTF-8", LANG gives the name.
    for (const char* variable : { "LC_ALL", "LC_CTYPE", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because the next setlocale call may overwrite the string that this pointer refers to.
    const std::string previous = current ? current : "C";
    std::optional<std::string> codeset;
    // nl_langinfo describes the locale now in force, so it must be asked between the two switches,
    // and its answer copied before the second. If the environment's locale is not installed,
    // setlocale returns null and changes nothing; codeset then stays empty and the name decides.
    if (std::setlocale(LC_CTYPE, ""))
        codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, previous.c_str());
    return codeset ? terminalCharsetOf(std::string_view(*codeset), name) : terminalCharsetOf(std::nullopt, name);
}

std::optional<char32_t> characterOfByte(std::uint8_t byte, TerminalCharset charset)
{
    constexpr std::array<std::pair<std::uint8_t, char32_t>, 8> latin9Own = { {
        { 0xA4, U'€' }, { 0xA6, U'Š' }, { 0xA8, U'š' }, { 0xB4, U'Ž' },
        { 0xB8, U'ž' }, { 0xBC, U'Œ' }, { 0xBD, U'œ' }, { 0xBE, U'Ÿ' },
    } };
    switch (charset) {
    case TerminalCharset::Utf8:
        return std::nullopt;
    case TerminalCharset::Ascii:
        return byte < 0x80 ? std::optional<char32_t>(byte) : std::nullopt;
    case TerminalCharset::Latin9:
        for (const auto& [code, character] : latin9Own)
            if (code == byte)
                return character;
        // Outside its eight own places Latin-9 agrees with Latin-1, where the byte's value is the
        // code point: 0xA4 gives €, but 0xE4 gives ä in both.
        [[fallthrough]];
    case TerminalCharset::Latin1:
        return byte;
    }
    return std::nullopt;
}

void appendInCharset(std::string& out, char32_t character, TerminalCharset charset)
{
    switch (charset) {
    case TerminalCharset::Utf8:
        console::appendUtf8(out, character);
        return;
    case TerminalCharset::Latin9:
        // These code points are below 0x100 but their bytes mean something else in Latin-9: ¤ sent
        // as 0xA4 would show as €, so it becomes '*' instead.
        if (replacedInLatin9(character))
            break;
        [[fallthrough]];
    case TerminalCharset::Latin1:
        if (character < 0x100) {
            out += static_cast<char>(character);
            return;
        }
        break;
    case TerminalCharset::Ascii:
        break;
    }
    out += asciiLookAlike(character);
}

std::string inCharset(std::string_view utf8, TerminalCharset charset)
{
    if (charset == TerminalCharset::Utf8)
        return std::string(utf8);
    std::string out;
    while (!utf8.empty()) {
        const console::Utf8Character decoded = console::decodeUtf8(utf8);
        // A sequence cut short at the end of the text is dropped.
        if (decoded.status == console::Utf8Character::Status::Incomplete)
            break;
        if (decoded.status == console::Utf8Character::Status::Decoded)
            appendInCharset(out, decoded.character, charset);
        // Malformed bytes are skipped without output. The loop relies on a length above zero to
        // advance.
        utf8.remove_prefix(decoded.length);
    }
    return out;
}

} // namespace host
