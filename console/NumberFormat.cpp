#include "console/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace console {

namespace {

struct Digits {
    std::string digits; // D: 1 to 7 digits, no trailing zeros
    int exponent = 0;   // e, with |v| = D × 10^e
};

// Seven significant digits, decided by the eighth alone: the exact decimal expansion of the
// binary value is cut after eight digits and rounded half up on that digit.
Digits significantDigits(float magnitude)
{
    if (magnitude == 0)
        return { "0", 0 };
    char exact[160];
    std::snprintf(exact, sizeof exact, "%.120e", static_cast<double>(magnitude)); // exact for any float
    std::string digits;
    digits += exact[0];
    digits.append(exact + 2, 7); // the digits after the point; the eighth decides
    int pointExponent = std::atoi(std::strchr(exact, 'e') + 1);

    const bool roundUp = digits[7] >= '5';
    digits.resize(7);
    if (roundUp) {
        const std::size_t raised = digits.find_last_not_of('9');
        if (raised == std::string::npos) {
            digits = "1000000";
            ++pointExponent;
        } else {
            ++digits[raised];
            for (std::size_t i = raised + 1; i < digits.size(); ++i)
                digits[i] = '0';
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int n = static_cast<int>(digits.size());
    return { digits, pointExponent - (n - 1) };
}

std::string fixedNotation(const Digits& d)
{
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    std::string text;
    if (n + e <= 0) {
        text.append(1, '.').append(static_cast<std::size_t>(-(n + e)), '0').append(d.digits);
    } else if (e >= 0) {
        text.append(d.digits).append(static_cast<std::size_t>(e), '0');
    } else {
        const auto point = static_cast<std::size_t>(n + e);
        text.append(d.digits, 0, point).append(1, '.').append(d.digits, point);
    }
    return text;
}

std::string exponentNotation(const Digits& d)
{
    const int n = static_cast<int>(d.digits.size());
    std::string text(1, d.digits[0]);
    if (n > 1)
        text.append(1, '.').append(d.digits, 1);
    const int exponent = d.exponent + n - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + tail;
}

} // namespace

std::string formatNumber(float value)
{
    if (!std::isfinite(value))
        value = std::copysign(3.402823466e38f, value); // no operation of the game makes one
    const Digits d = significantDigits(std::fabs(value));
    const int n = static_cast<int>(d.digits.size());
    const bool fixed = d.exponent >= -7 && n + d.exponent <= 7;
    std::string item = value < 0 ? "-" : " ";
    item += fixed ? fixedNotation(d) : exponentNotation(d);
    item += ' ';
    return item;
}

} // namespace console
