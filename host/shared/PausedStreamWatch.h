#pragma once

#include <functional>
#include <memory>

namespace host {

// PipeWire's PulseAudio server pauses the streams on a sink that is suspended, runs the sink
// again at once, and leaves every stream that was on it connected, running, uncorked and silent
// for good: it goes on taking their samples at the sink's pace and reporting them played, so
// that neither SDL's callbacks nor the stream's timing nor anything the server lists about the
// stream or its sink shows it. All the server says is that the stream changed, at the pause,
// though nothing a player changes (its sink, volume or muting) did. A connection of the game's
// own to the server SDL plays on watches the game's own streams there and tells when that
// happens to one that has been playing a while, so that the device is replaced by a new stream,
// which plays. Only PipeWire's server is watched; nothing is where libpulse cannot be loaded or
// no server answers.
class PausedStreamWatch {
public:
    // `paused` is called on the watch's own thread, which otherwise sleeps.
    explicit PausedStreamWatch(std::function<void()> paused);
    ~PausedStreamWatch();
    PausedStreamWatch(const PausedStreamWatch&) = delete;
    PausedStreamWatch& operator=(const PausedStreamWatch&) = delete;

    // Connects again where the server went away since; nothing while the connection stands.
    void keepConnected();

    struct Connection;

private:
    std::function<void()> m_paused;
    std::unique_ptr<Connection> m_connection;
};

} // namespace host
