/*
 * Feeds lines of text to the number conversion and checks the status and, for accepted lines, the
 * exact single-precision value. Table rows share one test body; the tables go from lines with no
 * number in them through decimal, suffixed and radix forms to the limits of range and rounding.
 * The sign of a zero escapes the equality check, so it has a test of its own.
 */
#include "console/NumberConversion.h"
#include "tests/support/CaseNames.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

using console::ConversionStatus;

namespace {

struct ConversionCase {
    std::string line;
    ConversionStatus status;
    float value = 0;
};

const char* nameOf(ConversionStatus status)
{
    switch (status) {
    case ConversionStatus::Accepted:
        return "accepted";
    case ConversionStatus::NotANumber:
        return "Redo from start";
    case ConversionStatus::Overflow:
        return "Overflow";
    case ConversionStatus::TypeMismatch:
        return "Type mismatch";
    }
    return "?";
}

void PrintTo(const ConversionCase& c, std::ostream* out)
{
    *out << "'" << c.line << "' -> " << nameOf(c.status);
    if (c.status == ConversionStatus::Accepted)
        *out << " " << c.value;
}

ConversionCase gives(std::string line, float value)
{
    return { std::move(line), ConversionStatus::Accepted, value };
}

ConversionCase rejects(std::string line, ConversionStatus status)
{
    return { std::move(line), status, 0 };
}

constexpr auto redo = ConversionStatus::NotANumber;
constexpr auto overflow = ConversionStatus::Overflow;
constexpr auto mismatch = ConversionStatus::TypeMismatch;
constexpr float largest = std::numeric_limits<float>::max();

struct NumberConversionTest : ::testing::TestWithParam<ConversionCase> { };

TEST_P(NumberConversionTest, ConvertsOrRejects)
{
    const ConversionCase& c = GetParam();
    const console::Conversion result = console::convertNumber(c.line);
    // Making one side a std::string compares text, not pointers, and a failure prints the status
    // by name. ASSERT stops before the value of a wrong outcome is compared.
    ASSERT_EQ(nameOf(result.status), std::string(nameOf(c.status)));
    if (c.status == ConversionStatus::Accepted) {
        EXPECT_EQ(result.value, c.value); // exactly: the nearest single-precision value
    }
}

// Missing digits count as zero, before the exponent as well as in it. Zero stays zero under a huge
// exponent, so 0E999 is no overflow.
INSTANTIATE_TEST_SUITE_P(NothingToRead, NumberConversionTest,
    ::testing::Values(gives("", 0), gives("     ", 0), gives(".", 0), gives("-", 0), gives("+", 0), gives("E5", 0),
        gives("  -.e-", 0), gives("0E999", 0)),
    testsupport::CaseNumbered());

// Blanks between digits are skipped, D works as E, and a bare & means octal: &52 is 5 * 8 + 2 =
// 42, as &H2A is 2 * 16 + 10 = 42.
INSTANTIATE_TEST_SUITE_P(FortyTwoEveryWay, NumberConversionTest,
    ::testing::Values(gives(" 42 ", 42), gives("4 2", 42), gives("42!", 42), gives("42#", 42), gives("42%", 42),
        gives("42&", 42), gives("4.2E1", 42), gives("420d-1", 42), gives("&H2A", 42), gives("&h2a", 42),
        gives("&O52", 42), gives("&o52", 42), gives("&52", 42), gives("+42", 42), gives("-42", -42),
        gives("00042", 42), gives("42 %", 42), gives("4 2 . 0 #", 42), gives("&H+2A", 42), gives("&H2A!  ", 42)),
    testsupport::CaseNumbered());

INSTANTIATE_TEST_SUITE_P(DecimalForm, NumberConversionTest,
    ::testing::Values(gives("1e", 1), gives("12E", 12), gives("12E+", 12), gives("5 0", 50), gives("- 7", -7),
        gives("1 . 5", 1.5f), gives(".5", 0.5f), gives("5.", 5), gives("1E 2", 100), gives("1e-1", 0.1f),
        gives("2.5D+1", 25), gives("100000", 100000)),
    testsupport::CaseNumbered());

// Text left after the number can win over overflow: 1E39 Euro asks again, though 1E39 alone
// overflows. A radix number takes no blank before its suffix, though 42 % is accepted.
INSTANTIATE_TEST_SUITE_P(NotOneNumber, NumberConversionTest,
    ::testing::Values(rejects("42,5", redo), rejects("42 Euro", redo), rejects("4.2.1", redo), rejects("&H2G", redo),
        rejects("42!!", redo), rejects("50 Euro", redo), rejects("1,5", redo), rejects("50,60", redo),
        rejects("50abc", redo), rejects("5-3", redo), rejects("12E5X", redo), rejects("&H2A %", redo),
        rejects("& H2A", redo), rejects("&O8", redo), rejects("+-5", redo), rejects("42%!", redo),
        rejects("1E39 Euro", redo)),
    testsupport::CaseNumbered());

// % holds -32768 to 32767, and a point or exponent before it is a mismatch even for a whole value,
// as in 42.% and 12E%. A suffixed radix value is not wrapped, so &HFFFF% is 65535 and too big. The
// mismatch also wins over trailing text, as in 42.5% x.
INSTANTIATE_TEST_SUITE_P(TypeSuffixes, NumberConversionTest,
    ::testing::Values(rejects("42.5%", mismatch), rejects("3e2%", mismatch), rejects("40000%", mismatch),
        rejects("42.%", mismatch), rejects("12E%", mismatch), rejects("32768%", mismatch),
        rejects("-32769%", mismatch), rejects("2147483648&", mismatch), rejects("99999999999999999999%", mismatch),
        rejects("42.5&", mismatch), rejects("&HFFFF%", mismatch), rejects("&H-8001%", mismatch),
        rejects("&HFFFFFFFF&", mismatch), rejects("42.5% x", mismatch), gives("32767%", 32767),
        gives("-32768%", -32768), gives("2147483647&", 2147483648.0f), gives("-2147483648&", -2147483648.0f),
        gives("42.5!", 42.5f), gives("3e2#", 300), gives("&H7FFF%", 32767), gives("&H-8000%", -32768)),
    testsupport::CaseNumbered());

// Without a suffix, &H8000 to &HFFFF wrap as 16-bit values: 65535 - 65536 = -1. Larger ones wrap
// at 32 bits, so &H10000 stays 65536 but &HFFFFFFFF is -1. The & suffix turns the 16-bit wrap off.
// &H7FFFFFFF is 2147483647, whose nearest float is 2147483648.
INSTANTIATE_TEST_SUITE_P(RadixForms, NumberConversionTest,
    ::testing::Values(gives("&HFFFF", -1), gives("&HFFFF&", 65535), gives("&H10000", 65536), gives("&H8000", -32768),
        gives("&H7FFF", 32767), gives("&H", 0), gives("&", 0), gives("&O", 0), gives("&H-", 0), gives("&H-1", -1),
        gives("&H-2A", -42), gives("&HFFFFFFFF", -1), gives("&H80000000", -2147483648.0f), gives("&177777", -1),
        gives("&H7FFFFFFF", 2147483648.0f), rejects("&H100000000", overflow)),
    testsupport::CaseNumbered());

// The limit applies to the rounded value: 3.4028235E38 lies just above the largest float but
// rounds down to it, while 3.4028236E38 overflows. Values too small become 0 without an error.
// 1D999, beyond double precision too, overflows even with text after it, unlike 1E39.
INSTANTIATE_TEST_SUITE_P(SinglePrecisionRange, NumberConversionTest,
    ::testing::Values(rejects("1E39", overflow), rejects("4E38", overflow), rejects("1D999", overflow),
        rejects("-4E38", overflow), rejects("3.4028236E38", overflow), rejects("1D999 Euro", overflow),
        gives("3.4E38", 3.4e38f), gives("3.4028235E38", largest), gives("-3.4028235E38", -largest),
        gives("1E-40", 1e-40f), gives("1.4E-45", std::numeric_limits<float>::denorm_min()), gives("1E-50", 0),
        gives("1D-999", 0), gives("1" + std::string(38, '0'), 1e38f)),
    testsupport::CaseNumbered());

// Whole numbers are exact up to 2^24; beyond, and for fractions, the nearest value with ties
// to even, rounded once from the decimal digits.
INSTANTIATE_TEST_SUITE_P(Rounding, NumberConversionTest,
    ::testing::Values(gives("16777216", 16777216), gives("-16777216", -16777216), gives("16777215", 16777215),
        gives("16777217", 16777216), gives("16777219", 16777220), gives("16777217.000001", 16777218),
        gives("0.1", 0.1f), gives("1.000000059604644775390625", 1.0f),
        gives("1.0000000596046447753906251", 1.00000012f), gives("1.00000017881393432617187499", 1.00000012f),
        gives("0." + std::string(200, '3'), 1.0f / 3.0f)),
    testsupport::CaseNumbered());

TEST(NumberConversion, TinyNegativeValuesBecomeNegativeZero)
{
    const console::Conversion result = console::convertNumber("-1E-50");
    ASSERT_EQ(result.status, ConversionStatus::Accepted);
    // Negative zero equals 0 here, so only signbit tells the two apart.
    EXPECT_EQ(result.value, 0);
    EXPECT_TRUE(std::signbit(result.value));
}

} // namespace
