// Any bytes from a terminal, in any pieces with silences between them: the key decoder turns
// them into key events and the two reserved requests and nothing else, never a character of
// byte 0, and a silence always leaves it holding nothing; the same bytes always give the same
// keys.
//
// The input: bytes, where 0xFF stands for a silence (the escape timeout) between them.

#include "host/terminal/TerminalKeys.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::uint8_t silence = 0xFF;

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "the terminal key decoder broke its promise: %s\n", what);
    std::abort();
}

void check(const std::vector<console::InputEvent>& inputs)
{
    for (const console::InputEvent& input : inputs) {
        const bool known = input.kind == console::InputEvent::Kind::Key || input.kind == console::InputEvent::Kind::Break
            || input.kind == console::InputEvent::Kind::Pause;
        require(known, "an input of no known kind");
        if (input.kind == console::InputEvent::Kind::Key && input.key.isCharacter())
            require(input.key.character != 0, "a character event of byte 0");
    }
}

std::vector<console::InputEvent> decode(const std::uint8_t* data, std::size_t size)
{
    host::TerminalKeys keys;
    std::vector<console::InputEvent> inputs;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == silence) {
            keys.timeOut(inputs);
            require(!keys.waiting(), "bytes held after a silence");
            continue;
        }
        keys.feed(data[i], inputs);
    }
    keys.timeOut(inputs);
    require(!keys.waiting(), "bytes held after the last silence");
    return inputs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<console::InputEvent> inputs = decode(data, size);
    check(inputs);
    require(decode(data, size) == inputs, "the same bytes decoded differently");
    return 0;
}
