#include "tests/support/TestConsole.h"

#include "console/Cp437.h"
#include "host/terminal/TerminalCharset.h"
#include "host/terminal/TerminalKeys.h"
#include "host/terminal/TerminalScreen.h"
#include "tests/support/CaseNames.h"

#include <optional>
#include <ostream>

using host::ColourDepth;
using host::TerminalCharset;
using host::TerminalScreen;

namespace {

struct LocaleCase {
    std::optional<const char*> codeset; // nothing: the locale is not installed
    const char* name;
    TerminalCharset expected;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << (c.codeset ? *c.codeset : "-") << " " << c.name; }

struct CharsetOfLocaleTest : ::testing::TestWithParam<LocaleCase> { };

// With no codeset, only the part of the name after the dot counts: de_DE.ISO-8859-15@euro gives
// Latin-9, while de_DE@euro has no such part and falls back to ASCII. Codesets outside UTF-8,
// Latin-1 and Latin-9, such as KOI8-R, give ASCII too.
TEST_P(CharsetOfLocaleTest, CodesetOrTheNameSaysWhatTheTerminalShows)
{
    const LocaleCase& c = GetParam();
    // Keeps a missing codeset apart from one that is present; only a missing one lets the name
    // decide.
    const auto codeset = c.codeset ? std::optional<std::string_view>(*c.codeset) : std::nullopt;
    EXPECT_EQ(host::terminalCharsetOf(codeset, c.name), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, CharsetOfLocaleTest,
    ::testing::Values(LocaleCase { "UTF-8", "C.UTF-8", TerminalCharset::Utf8 },
        LocaleCase { "ANSI_X3.4-1968", "", TerminalCharset::Ascii },
        LocaleCase { "ANSI_X3.4-1968", "C", TerminalCharset::Ascii },
        LocaleCase { "ISO-8859-1", "de_DE", TerminalCharset::Latin1 },
        LocaleCase { "ISO-8859-15", "de_DE@euro", TerminalCharset::Latin9 },
        LocaleCase { "KOI8-R", "ru_RU.KOI8-R", TerminalCharset::Ascii },
        // The codeset the library reports decides over the name.
        LocaleCase { "ISO-8859-1", "de_DE.UTF-8", TerminalCharset::Latin1 },
        // Named but not installed: a German player's locale over SSH.
        LocaleCase { std::nullopt, "de_DE.UTF-8", TerminalCharset::Utf8 },
        LocaleCase { std::nullopt, "de_AT.utf8@euro", TerminalCharset::Utf8 },
        LocaleCase { std::nullopt, "de_DE.ISO-8859-15@euro", TerminalCharset::Latin9 },
        LocaleCase { std::nullopt, "de_DE@euro", TerminalCharset::Ascii },
        LocaleCase { std::nullopt, "", TerminalCharset::Ascii }),
    testsupport::CasePrinted());

// Starts from an empty string because appendInCharset adds to what is there, so the result holds
// this one character's bytes and its size can be checked.
std::string inCharset(char32_t character, TerminalCharset charset)
{
    std::string out;
    host::appendInCharset(out, character, charset);
    return out;
}

// Every glyph of code page 437 takes one byte, so that each cell stays one character wide;
// in ASCII a printable one, and a look-alike rather than a question mark.
TEST(TerminalCharsetTest, EveryGlyphIsOneByteInEachSingleByteCharset)
{
    // The counter is an int: a std::uint8_t would wrap from 255 to 0 and never reach 256.
    for (int code = 0; code < 256; ++code) {
        const char32_t glyph = console::unicodeOf(static_cast<std::uint8_t>(code));
        const std::string ascii = inCharset(glyph, TerminalCharset::Ascii);
        // Asserted, not expected, because the next checks read ascii[0].
        ASSERT_EQ(ascii.size(), 1u) << code;
        EXPECT_TRUE(ascii[0] >= ' ' && ascii[0] <= '~') << code;
        // A question mark is right only for the two glyphs that are question marks themselves;
        // elsewhere it would mean that no look-alike was found.
        EXPECT_TRUE(ascii != "?" || glyph == U'?' || glyph == U'¿') << code;
        EXPECT_EQ(inCharset(glyph, TerminalCharset::Latin1).size(), 1u) << code;
        EXPECT_EQ(inCharset(glyph, TerminalCharset::Latin9).size(), 1u) << code;
    }
}

TEST(TerminalCharsetTest, LookAlikesOfTheGlyphsTheGameShows)
{
    // The diagonals are not in code page 437, so the loop over its 256 codes does not reach them;
    // they come from drawn lines on the screen. ß becomes a single s, since two would push the
    // rest of the row along.
    const std::pair<char32_t, char> cases[] = {
        { U'ü', 'u' }, { U'Ü', 'U' }, { U'ß', 's' }, { U'ä', 'a' }, { U'×', 'x' }, { U'≡', '=' },
        { U'╱', '/' }, { U'╲', '\\' }, { U'─', '-' }, { U'│', '|' }, { U'·', '.' }, { U'▄', '_' },
        { U'═', '=' }, { U'║', '|' }, { U'╔', '+' }, { U'┼', '+' }, { U'░', '.' }, { U'▓', '#' },
    };
    for (const auto& [glyph, expected] : cases)
        EXPECT_EQ(inCharset(glyph, TerminalCharset::Ascii), std::string(1, expected)) << static_cast<int>(glyph);
}

TEST(TerminalCharsetTest, LatinSetsWriteTheirOwnCharactersAsTheirBytes)
{
    // In Latin-1 and Latin-9 a character's byte is its own code there: ü is 0xFC and ß is 0xDF in
    // both.
    EXPECT_EQ(inCharset(U'ü', TerminalCharset::Latin1), "\xfc");
    EXPECT_EQ(inCharset(U'ß', TerminalCharset::Latin9), "\xdf");
    EXPECT_EQ(inCharset(U'½', TerminalCharset::Latin1), "\xbd");
    // Where Latin-9 has œ, ½ is not there to write.
    EXPECT_EQ(inCharset(U'½', TerminalCharset::Latin9), "2");
    // What a Latin set lacks falls back to the look-alike used for ASCII.
    EXPECT_EQ(inCharset(U'≡', TerminalCharset::Latin1), "=");
    EXPECT_EQ(inCharset(U'ü', TerminalCharset::Utf8), "\xc3\xbc");
}

struct TypedCase {
    TerminalCharset charset;
    std::string bytes;
    std::vector<console::KeyEvent> expected;
};

// Gives the number of bytes and not the bytes themselves, which may be no valid text, such as a
// lone 0xFC.
void PrintTo(const TypedCase& c, std::ostream* out) { *out << static_cast<int>(c.charset) << " " << c.bytes.size(); }

struct TypedInCharsetTest : ::testing::TestWithParam<TypedCase> { };

// A key typed in a single-byte terminal is its byte; a byte that stands for no character of
// code page 437 is a key without a character, and never waits for more bytes.
TEST_P(TypedInCharsetTest, BytesOfTheTerminalsCharsetAreItsCharacters)
{
    host::TerminalKeys keys(GetParam().charset);
    std::vector<console::InputEvent> out;
    // One instance takes the bytes in turn, as they would arrive; the cast keeps bytes from 0x80
    // up positive where char is signed.
    for (char byte : GetParam().bytes)
        keys.feed(static_cast<std::uint8_t>(byte), out);
    std::vector<console::KeyEvent> typed;
    for (const auto& input : out)
        typed.push_back(input.key);
    EXPECT_EQ(typed, GetParam().expected);
    EXPECT_FALSE(keys.waiting());
}

const console::KeyEvent noCharacter = console::KeyEvent::ofKey(console::Key::Other, 0, 0);
console::KeyEvent typed(std::uint8_t cp437) { return console::KeyEvent::ofCharacter(cp437); }

// The same byte depends on the set: 0xBD is ½ in Latin-1, which code page 437 has as 0xAB, but œ
// in Latin-9, which it lacks. The literal "a\xfc" "b" is split because b is a hexadecimal digit
// and would join the escape.
INSTANTIATE_TEST_SUITE_P(Charsets, TypedInCharsetTest,
    ::testing::Values(TypedCase { TerminalCharset::Latin1, "5\xfc\xdf", { typed('5'), typed(0x81), typed(0xe1) } },
        TypedCase { TerminalCharset::Latin9, "\xfc\xa4\xbd", { typed(0x81), noCharacter, noCharacter } },
        TypedCase { TerminalCharset::Latin1, "\xbd", { typed(0xab) } },
        TypedCase { TerminalCharset::Ascii, "a\xfc" "b", { typed('a'), noCharacter, typed('b') } },
        TypedCase { TerminalCharset::Utf8, "\xc3\xbc", { typed(0x81) } }),
    testsupport::CaseNumbered());

struct CharsetFrameTest : ::testing::Test {
    TestConsole test;
    // Refers into test, so it must be declared after it: members are initialised in the order of
    // declaration.
    console::Screen& screen = TestConsole::inGraphicsMode(test).screen();
};

TEST_F(CharsetFrameTest, AsciiTerminalGetsOnlyAsciiBytes)
{
    TerminalScreen terminal { ColourDepth::Palette16, TerminalCharset::Ascii };
    // The text is in code page 437: 0x81 is ü and 0xF0 is ≡. The split keeps the c of "cken" out
    // of the escape.
    screen.printText("Bitte Taste dr\x81" "cken! \xf0\xf0");
    const std::string bytes = terminal.frame(screen);
    for (char byte : bytes)
        ASSERT_LT(static_cast<unsigned char>(byte), 0x80) << bytes;
    EXPECT_NE(bytes.find("Bitte Taste drucken! =="), std::string::npos) << bytes;
    // Ten columns too few, so the next frame is the message about the size; its × must be an x
    // here.
    terminal.setSize(70, 24);
    const std::string message = terminal.frame(screen);
    EXPECT_NE(message.find("at least 80 x 24 characters"), std::string::npos) << message;
    EXPECT_NE(message.find("is 70 x 24."), std::string::npos) << message;
}

TEST_F(CharsetFrameTest, LatinTerminalGetsItsOwnBytes)
{
    TerminalScreen terminal { ColourDepth::Palette16, TerminalCharset::Latin1 };
    screen.printText("gro\xe1 \xf0");
    EXPECT_NE(terminal.frame(screen).find("gro\xdf ="), std::string::npos);
}

} // namespace
