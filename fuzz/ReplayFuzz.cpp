// Any bytes as a replay's file: the reader refuses them with a line that exists in them and a
// reason, or reads a replay that, written out again, reads back the same and writes the same
// text once more.

#include "console/ReplayFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "the replay reader broke its promise: %s\n", what);
    std::abort();
}

std::string written(const console::Replay& replay)
{
    std::string text = console::replayHeader(replay.start);
    for (const console::ReplayRecord& record : replay.records)
        text += console::replayLine(record);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = console::parseReplay(text);
    if (const auto* error = std::get_if<console::ReplayError>(&read)) {
        const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        const bool named = size > console::maxReplayBytes ? error->line == 0 : error->line >= 1 && error->line <= lines + 1;
        require(named, "a refusal names a line the text does not have");
        require(!error->what.empty(), "a refusal says nothing");
        return 0;
    }
    const std::string once = written(std::get<console::Replay>(read));
    const auto again = console::parseReplay(once);
    require(std::holds_alternative<console::Replay>(again), "a replay written out is refused");
    require(written(std::get<console::Replay>(again)) == once, "a replay written out reads back otherwise");
    return 0;
}
