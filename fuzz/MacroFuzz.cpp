// Any text as a play macro and as a draw macro, with references to three string variables and
// a number variable whose texts come from the input too: each macro runs, or stops with
// "Illegal function call" or "Type mismatch" and nothing else. Sound waits on the test host's
// virtual clock, so a long melody costs little real time; one that would play for more than an
// hour is stopped there with the break key. Inputs are short, so that drawing, which takes no
// time on that clock, ends quickly too.
//
// The input is the macro and the three strings, separated by 0xFF bytes. In each of them '@'
// and the byte after it stand for a reference: to the strings for 0 to 2, to the number for 3
// (modulo 4). References may also be written out as bytes.

#include "console/Console.h"
#include "console/RuntimeError.h"
#include "tests/support/ScriptedHost.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::ErrorKind;

constexpr std::size_t longestInput = 512;
constexpr console::Nanoseconds longestMelody = 3'600'000'000'000;
constexpr char separator = '\xFF';
constexpr char referenceMark = '@';

struct Program {
    testsupport::ScriptedHost host;
    console::Runtime runtime { host };
    console::Console console { runtime };
    std::array<std::string, 3> strings;
    float number = 0;
    std::array<std::string, 4> references;

    Program()
    {
        host.setOutputRedirected(true); // the break then ends at once, with no key to wait for
        host.pressAt(longestMelody, console::InputEvent::breakRequest());
        // Registered in this order, so that references written out as bytes find them too.
        for (std::size_t i = 0; i < strings.size(); ++i)
            references[i] = console.stringRef(strings[i]);
        references[3] = console.variables().numberRef(number);
    }

    std::string withReferences(std::string_view text) const
    {
        std::string result;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == referenceMark && i + 1 < text.size())
                result += references[static_cast<std::uint8_t>(text[++i]) % references.size()];
            else
                result += text[i];
        }
        return result;
    }
};

std::vector<std::string_view> partsOf(std::string_view input)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const auto end = input.find(separator);
        parts.push_back(input.substr(0, end));
        if (end == std::string_view::npos)
            return parts;
        input.remove_prefix(end + 1);
    }
}

void runMacro(Program& program, const char* operation, const std::function<void()>& macro)
{
    try {
        macro();
    } catch (const console::ProgramEnd&) {
        // A run-time error report, or the break that stopped a melody after an hour.
        const std::optional<ErrorKind> error = program.runtime.reportedError();
        if (!error || *error == ErrorKind::IllegalFunctionCall || *error == ErrorKind::TypeMismatch)
            return;
        std::fprintf(stderr, "%s stopped with \"%s\"\n", operation, std::string(console::messageOf(*error)).c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > longestInput)
        return 0;
    // The first byte: whether the screen is in mode 8, as draw needs, and the number's value.
    const bool graphics = (data[0] & 7) != 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string_view> parts = partsOf(input);

    Program program;
    program.number = static_cast<float>(data[0]);
    for (std::size_t i = 0; i < program.strings.size() && i + 1 < parts.size(); ++i)
        program.strings[i] = program.withReferences(parts[i + 1]);
    const std::string macro = program.withReferences(parts[0]);

    runMacro(program, "play", [&] { program.console.play(macro); });
    program.console.clearScreen();
    if (graphics)
        program.console.setScreenMode(8);
    runMacro(program, "draw", [&] { program.console.draw(macro); });
    return 0;
}
