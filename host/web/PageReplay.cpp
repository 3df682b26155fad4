#include "host/web/PageReplay.h"

#include "console/RecordingHost.h"
#include "console/ReplayFormat.h"
#include "console/ReplayingHost.h"
#include "host/web/PageContract.h"
#include "host/web/WebExports.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace {

class Recording final : public console::ReplayOutput {
public:
    void write(std::string_view lines) override { text += lines; }
    std::string text;
};

std::string handedOver;
std::optional<console::Replay> toPlay;
std::string refusal;
// Outlives the game: the page reads it after the program has ended, which leaves the game's
// stack without unwinding it.
Recording recording;

} // namespace

namespace host {

std::unique_ptr<console::Host> replayInBetween(console::Host& host)
{
    if (toPlay)
        return std::make_unique<console::ReplayingHost>(host, std::move(*toPlay));
    return std::make_unique<console::RecordingHost>(host, recording);
}

} // namespace host

std::uint8_t* molventarikReplayRoom(std::int32_t length)
{
    if (length < 0 || length > host::page::replayRoomBytes)
        return nullptr;
    handedOver.assign(static_cast<std::size_t>(length), '\0');
    return reinterpret_cast<std::uint8_t*>(handedOver.data());
}

const char* molventarikReplayRefusal()
{
    std::variant<console::Replay, console::ReplayError> parsed = console::parseReplay(handedOver);
    if (auto* error = std::get_if<console::ReplayError>(&parsed)) {
        refusal = console::describe(*error);
        toPlay.reset();
        return refusal.c_str();
    }
    toPlay = std::get<console::Replay>(std::move(parsed));
    return nullptr;
}

const char* molventarikRecording() { return recording.text.data(); }

std::int32_t molventarikRecordingLength() { return static_cast<std::int32_t>(recording.text.size()); }
