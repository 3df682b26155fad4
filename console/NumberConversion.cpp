#include "console/NumberConversion.h"

#include "console/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

namespace console {

namespace {

constexpr char blank = ' ';
// Exponents beyond this are far outside every floating-point range; capping them keeps the
// arithmetic small without changing any result.
constexpr int exponentCap = 100'000;
// Decimal exponents (of the leading digit) beyond which no conversion is needed to know the
// answer: overflow above, zero below.
constexpr int surelyTooLarge = 400;
constexpr int surelyTooSmall = -400;

int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (upperCase(c) >= 'A' && upperCase(c) <= 'F')
        value = upperCase(c) - 'A' + 10;
    return value < base ? value : -1;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

Conversion rejected(ConversionStatus status)
{
    return { status, 0 };
}

Conversion accepted(float value)
{
    return { ConversionStatus::Accepted, value };
}

class Scanner {
public:
    explicit Scanner(std::string_view line)
        : m_line(line)
    {
    }

    char peek() const { return m_position < m_line.size() ? m_line[m_position] : '\0'; }
    void advance() { ++m_position; }
    bool take(char c)
    {
        if (upperCase(peek()) != c)
            return false;
        advance();
        return true;
    }
    void skipBlanks()
    {
        while (peek() == blank)
            advance();
    }
    // Only blanks up to the end of the line.
    bool onlyBlanksLeft()
    {
        skipBlanks();
        return m_position >= m_line.size();
    }

private:
    std::string_view m_line;
    std::size_t m_position = 0;
};

bool fitsSuffix(char suffix, std::int64_t value)
{
    if (suffix == '%')
        return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The type suffix after a number, if there is one: ! and # take any number, % and & only a
// whole one (`wholeValue`, nothing when the number is not whole) within 16 and 32 bits.
struct Suffix {
    bool accepted = true;
    bool wholeWord = false; // &
};

Suffix takeSuffix(Scanner& scanner, const std::function<std::optional<std::int64_t>()>& wholeValue)
{
    const char suffix = scanner.peek();
    if (suffix == '!' || suffix == '#') {
        scanner.advance();
        return {};
    }
    if (suffix != '%' && suffix != '&')
        return {};
    scanner.advance();
    const std::optional<std::int64_t> value = wholeValue();
    return { value && fitsSuffix(suffix, *value), suffix == '&' };
}

// ---- Radix forms: &H hexadecimal, &O or & octal ----

// The 16-bit reading when the upper half is empty, so that &HFFFF is −1; else the 32-bit one.
float radixValue(std::uint32_t word, bool wholeWord)
{
    if (!wholeWord && (word >> 16) == 0)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(word));
    return static_cast<float>(static_cast<std::int32_t>(word));
}

Conversion convertRadix(Scanner& scanner)
{
    scanner.advance(); // '&'
    int base = 8;
    if (scanner.take('H'))
        base = 16;
    else
        scanner.take('O');
    const bool negative = scanner.take('-');
    if (!negative)
        scanner.take('+');

    std::uint64_t digits = 0;
    bool tooLong = false;
    for (int digit; (digit = digitValue(scanner.peek(), base)) >= 0; scanner.advance()) {
        digits = digits * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (digits > std::numeric_limits<std::uint32_t>::max()) {
            tooLong = true;
            digits &= std::numeric_limits<std::uint32_t>::max();
        }
    }
    if (tooLong)
        return rejected(ConversionStatus::Overflow);

    const auto word = static_cast<std::uint32_t>(negative ? 0 - digits : digits);
    const std::int64_t written = negative ? -static_cast<std::int64_t>(digits) : static_cast<std::int64_t>(digits);
    const Suffix suffix = takeSuffix(scanner, [written] { return std::optional(written); });
    if (!suffix.accepted)
        return rejected(ConversionStatus::TypeMismatch);
    if (!scanner.onlyBlanksLeft())
        return rejected(ConversionStatus::NotANumber);
    return accepted(radixValue(word, suffix.wholeWord));
}

// ---- The decimal form ----

struct DecimalForm {
    bool negative = false;
    std::string digits;  // every digit written, before and after the point
    int fractionDigits = 0;
    bool hasPoint = false;
    bool hasExponent = false;
    int exponent = 0;
};

void readMantissa(Scanner& scanner, DecimalForm& form)
{
    for (;;) {
        const char c = scanner.peek();
        if (c == blank) {
            scanner.advance();
        } else if (isDecimalDigit(c)) {
            form.digits += c;
            if (form.hasPoint)
                ++form.fractionDigits;
            scanner.advance();
        } else if (c == '.' && !form.hasPoint) {
            form.hasPoint = true;
            scanner.advance();
        } else {
            return; // a second point ends the number too
        }
    }
}

void readExponent(Scanner& scanner, DecimalForm& form)
{
    if (!scanner.take('E') && !scanner.take('D'))
        return;
    form.hasExponent = true;
    scanner.skipBlanks();
    const bool negative = scanner.take('-');
    if (!negative)
        scanner.take('+');
    int exponent = 0;
    for (;;) {
        const char c = scanner.peek();
        if (c == blank) {
            scanner.advance();
        } else if (isDecimalDigit(c)) {
            exponent = std::min(exponent * 10 + (c - '0'), exponentCap);
            scanner.advance();
        } else {
            break;
        }
    }
    form.exponent = negative ? -exponent : exponent;
}

DecimalForm readDecimalForm(Scanner& scanner)
{
    DecimalForm form;
    form.negative = scanner.take('-');
    if (!form.negative)
        scanner.take('+');
    readMantissa(scanner, form);
    readExponent(scanner, form);
    return form;
}

// The significant digits and the power of ten that scales them, with no zeros at either end.
struct Significand {
    std::string digits; // empty for zero
    int scale = 0;      // value = digits × 10^scale

    int leadingExponent() const { return static_cast<int>(digits.size()) - 1 + scale; }
};

Significand significandOf(const DecimalForm& form)
{
    const auto first = form.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    const auto last = form.digits.find_last_not_of('0');
    Significand significand;
    significand.digits = form.digits.substr(first, last - first + 1);
    significand.scale = form.exponent - form.fractionDigits + static_cast<int>(form.digits.size() - 1 - last);
    return significand;
}

enum class Range { Fits, TooLarge, TooSmall };

// The nearest value of the type to a text of digits and an exponent, ties to even; false when
// it lies outside the type's range. Where the standard library has no floating-point
// from_chars, the C library's strtof and strtod, which round correctly too and read this
// text alike in every locale (it has no decimal point).
template<typename Real>
bool parseReal(const std::string& text, Real& value)
{
#if defined(__cpp_lib_to_chars)
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc {};
#else
    if constexpr (std::is_same_v<Real, float>)
        value = std::strtof(text.c_str(), nullptr);
    else
        value = std::strtod(text.c_str(), nullptr);
    return true;
#endif
}

// Correctly rounded: the digits go to the library's conversion in full, once, straight to the
// target type.
template<typename Real>
Range convertDigits(const Significand& significand, Real& value)
{
    if (significand.digits.empty()) {
        value = 0;
        return Range::Fits;
    }
    if (significand.leadingExponent() > surelyTooLarge)
        return Range::TooLarge;
    if (significand.leadingExponent() < surelyTooSmall)
        return Range::TooSmall;
    const std::string text = significand.digits + 'e' + std::to_string(significand.scale);
    if (!parseReal(text, value))
        return significand.leadingExponent() >= 0 ? Range::TooLarge : Range::TooSmall;
    return value == std::numeric_limits<Real>::infinity() ? Range::TooLarge : Range::Fits;
}

// The digits of a whole number with its sign, saturated far beyond every suffix's range.
std::int64_t wholeValueOf(const DecimalForm& form)
{
    const auto first = form.digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const std::string_view digits = std::string_view(form.digits).substr(first);
    constexpr std::int64_t beyondEveryRange = std::int64_t { 1 } << 40;
    std::int64_t magnitude = 0;
    if (digits.size() > 12)
        magnitude = beyondEveryRange;
    else
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return form.negative ? -magnitude : magnitude;
}

Conversion convertDecimal(Scanner& scanner)
{
    const DecimalForm form = readDecimalForm(scanner);
    const Significand significand = significandOf(form);

    double inDoublePrecision = 0;
    if (convertDigits(significand, inDoublePrecision) == Range::TooLarge)
        return rejected(ConversionStatus::Overflow);

    const Suffix suffix = takeSuffix(scanner, [&form]() -> std::optional<std::int64_t> {
        if (form.hasPoint || form.hasExponent)
            return std::nullopt;
        return wholeValueOf(form);
    });
    if (!suffix.accepted)
        return rejected(ConversionStatus::TypeMismatch);
    if (!scanner.onlyBlanksLeft())
        return rejected(ConversionStatus::NotANumber);

    float value = 0;
    switch (convertDigits(significand, value)) {
    case Range::TooLarge:
        return rejected(ConversionStatus::Overflow);
    case Range::TooSmall:
        value = 0;
        break;
    case Range::Fits:
        break;
    }
    return accepted(form.negative ? -value : value);
}

} // namespace

Conversion convertNumber(std::string_view line)
{
    Scanner scanner(line);
    scanner.skipBlanks();
    if (scanner.peek() == '&')
        return convertRadix(scanner);
    return convertDecimal(scanner);
}

} // namespace console
