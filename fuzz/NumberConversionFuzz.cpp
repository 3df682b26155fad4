// Any byte string as a typed line: the conversion never crashes and always ends in one of its
// four answers. A line in the plain decimal form, which the C library can read too, must give
// the correctly rounded single-precision value, or Overflow exactly where that value is
// infinite.

#include "console/NumberConversion.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using console::Conversion;
using console::ConversionStatus;

[[noreturn]] void finding(std::string_view line, const char* what)
{
    std::fprintf(stderr, "line \"");
    for (char c : line)
        std::fprintf(stderr, (c >= ' ' && c <= '~') ? "%c" : "\\x%02x", static_cast<unsigned char>(c));
    std::fprintf(stderr, "\": %s\n", what);
    std::abort();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The plain decimal form: blanks, a sign, digits with at most one point, an exponent letter
// with an optional sign and digits, an optional suffix, blanks. No blanks inside, so that the
// text handed to the C library is the line itself.
struct PlainDecimal {
    std::string number; // for strtod and strtof, with "e" for the exponent letter
    bool hasDigit = false;
    bool whole = true;  // no point, no exponent
    char suffix = 0;
    bool negative = false;
    std::string integerDigits;
};

std::optional<PlainDecimal> plainDecimal(std::string_view line)
{
    PlainDecimal form;
    std::size_t i = 0;
    auto at = [&] { return i < line.size() ? line[i] : '\0'; };
    while (at() == ' ')
        ++i;
    if (at() == '+' || at() == '-') {
        form.negative = at() == '-';
        form.number += at();
        ++i;
    }
    std::string mantissa;
    bool point = false;
    for (; isDigit(at()) || (at() == '.' && !point); ++i) {
        point = point || at() == '.';
        if (isDigit(at())) {
            form.hasDigit = true;
            if (!point)
                form.integerDigits += at();
        }
        mantissa += at();
    }
    form.whole = !point;
    if (!form.hasDigit)
        mantissa = "0";
    form.number += mantissa;
    if (at() == 'E' || at() == 'e' || at() == 'D' || at() == 'd') {
        form.whole = false;
        ++i;
        std::string exponent = "e";
        if (at() == '+' || at() == '-')
            exponent += line[i++];
        bool digits = false;
        for (; isDigit(at()); ++i) {
            exponent += at();
            digits = true;
        }
        if (digits)
            form.number += exponent;
    }
    if (at() == '!' || at() == '#' || at() == '%' || at() == '&')
        form.suffix = line[i++];
    while (at() == ' ')
        ++i;
    if (i != line.size())
        return std::nullopt;
    return form;
}

bool fitsSuffix(const PlainDecimal& form)
{
    if (!form.whole)
        return false;
    const auto first = form.integerDigits.find_first_not_of('0');
    const std::string digits = first == std::string::npos ? "0" : form.integerDigits.substr(first);
    if (digits.size() > 12)
        return false;
    const long long magnitude = std::stoll(digits);
    const long long value = form.negative ? -magnitude : magnitude;
    if (form.suffix == '%')
        return value >= -32768 && value <= 32767;
    return value >= -2147483648LL && value <= 2147483647LL;
}

void checkPlainDecimal(std::string_view line, const Conversion& conversion)
{
    const std::optional<PlainDecimal> form = plainDecimal(line);
    if (!form)
        return;
    // With no digit at all the value is 0, whatever the exponent says.
    const std::string number = form->hasDigit ? form->number : "0";
    const double inDoublePrecision = std::strtod(number.c_str(), nullptr);
    errno = 0;
    const float expected = std::strtof(number.c_str(), nullptr);

    ConversionStatus status = ConversionStatus::Accepted;
    if (std::isinf(inDoublePrecision))
        status = ConversionStatus::Overflow;
    else if ((form->suffix == '%' || form->suffix == '&') && !fitsSuffix(*form))
        status = ConversionStatus::TypeMismatch;
    else if (std::isinf(expected))
        status = ConversionStatus::Overflow;

    if (conversion.status != status)
        finding(line, "the answer differs from the C library's");
    if (status != ConversionStatus::Accepted)
        return;
    // A zero keeps no sign here: -0 and 0 print alike and compare equal.
    if (conversion.value != expected || (expected != 0 && std::signbit(conversion.value) != std::signbit(expected)))
        finding(line, "the value is not the correctly rounded one");
}

// Half of the inputs are drawn from the characters of numbers, so that most of them are
// numbers or nearly so; the other half are the bytes as they come.
std::string lineOf(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    static constexpr std::string_view alphabet = "0123456789012345678900000.eEdD+- !#%&&HhOo9";
    std::string line;
    if (data[0] & 1) {
        for (std::size_t i = 1; i < size; ++i)
            line += alphabet[data[i] % alphabet.size()];
    } else {
        line.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    }
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line = lineOf(data, size);
    const Conversion conversion = console::convertNumber(line);
    switch (conversion.status) {
    case ConversionStatus::Accepted:
        if (std::isnan(conversion.value) || std::isinf(conversion.value))
            finding(line, "an accepted value that is no finite number");
        break;
    case ConversionStatus::NotANumber:
    case ConversionStatus::Overflow:
    case ConversionStatus::TypeMismatch:
        break;
    default:
        finding(line, "an answer that is none of the four");
    }
    checkPlainDecimal(line, conversion);
    return 0;
}
