#pragma once

#include <string_view>

namespace console {

// What became of a typed line read as one number.
enum class ConversionStatus {
    Accepted,
    NotANumber,   // the form is wrong: "Redo from start"
    Overflow,     // too large for single precision
    TypeMismatch, // a % or & suffix that the number does not fit
};

struct Conversion {
    ConversionStatus status = ConversionStatus::Accepted;
    float value = 0; // only when accepted
};

// The line as inputNumber reads it: leading blanks, then a radix form (&H, &O, &) or a decimal
// form in which blanks are ignored, an optional type suffix, and nothing but blanks after it.
// Letters match in either case. The value is the nearest single-precision number, ties to even.
Conversion convertNumber(std::string_view line);

} // namespace console
