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

// Thrown by a console operation; the console's run loop reports it and ends the program.
struct RuntimeError {
    ErrorKind kind;
};

// Thrown to end the program from wherever it is (endProgram, the break, a closed window),
// unwinding to the run loop, which gives the display back and returns the exit status.
struct ProgramEnd {
    int exitStatus = 0;
};

} // namespace console
