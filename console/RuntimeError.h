#pragma once

#include <string_view>

namespace console {

// The run-time errors with which a console operation stops the program when it is given
// something it cannot accept.
enum class ErrorKind {
    IllegalFunctionCall,
    TypeMismatch,
    InputPastEndOfFile,
};

constexpr std::string_view messageOf(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::IllegalFunctionCall:
        return "Illegal function call";
    case ErrorKind::TypeMismatch:
        return "Type mismatch";
    case ErrorKind::InputPastEndOfFile:
        return "Input past end of file";
    }
    return "";
}

// Thrown, where C++ exceptions are built in, to end the program from wherever it is (endProgram,
// the break, a run-time error, a closed window), unwinding to the run loop, which returns the
// exit status.
struct ProgramEnd {
    int exitStatus = 0;
};

} // namespace console
