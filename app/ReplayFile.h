#pragma once

// The replays' files: one read whole before the game starts, refused with one line that says
// what is wrong with it; one written as the game goes, each record kept at once.

#include "console/RecordingHost.h"
#include "console/ReplayFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace app {

// The replay in the file, or the line that says why it is none ("molventarik: FILE: ...").
std::variant<console::Replay, std::string> readReplayFile(const std::string& path);

// A recording's file. It is made anew: an existing file is never overwritten, so that a game
// recorded before is not lost to a name typed again.
class ReplayFile final : public console::ReplayOutput {
public:
    ~ReplayFile() override;

    // The file, or the line that says why it cannot be made.
    static std::variant<std::unique_ptr<ReplayFile>, std::string> create(const std::string& path);

    // Each record goes to the file in one write, with no buffer of the program's own, so that
    // however the game ends the file holds every record up to its last event.
    void write(std::string_view lines) override;
    // The line that says why the recording stopped, if it did.
    const std::optional<std::string>& failure() const { return m_failure; }

private:
    ReplayFile(std::string path, int descriptor);

    std::string m_path;
    int m_descriptor;
    std::optional<std::string> m_failure;
};

} // namespace app
