#pragma once

#include <string>

namespace console {

// A single-precision value as printNumberLine writes it: the sign place (a blank or "-"), at
// most seven significant digits in fixed or exponent notation, and one trailing blank.
std::string formatNumber(float value);

} // namespace console
