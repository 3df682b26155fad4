#include "host/shared/PausedStreamWatch.h"

#include "host/shared/Libpulse.h"

#include <utility>

#ifdef MOLVENTARIK_HAS_LIBPULSE
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>

#include <unistd.h>
#endif

namespace host {

#ifdef MOLVENTARIK_HAS_LIBPULSE

namespace {

std::string hostName()
{
    char name[256] {};
    gethostname(name, sizeof name - 1);
    return name;
}

} // namespace

// The loop's thread runs every callback; the game's threads touch the connection only with the
// loop locked, or once the loop has stopped.
struct PausedStreamWatch::Connection {
    Connection(const Libpulse& library, const std::function<void()>& onPause)
        : pulse(library)
        , paused(onPause)
        , loop(library.newThreadedLoop())
        , context(loop ? library.newContext(library.threadedLoopApi(loop), "molventarik") : nullptr)
    {
        if (!context)
            return;
        pulse.onState(context, &Connection::stateChanged, this);
        pulse.onEvent(context, &Connection::sinkInputEvent, this);
        // No address: libpulse finds the server as it does for SDL's driver, PULSE_SERVER's or
        // the default one.
        if (pulse.connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 || pulse.startThreadedLoop(loop) < 0)
            failed = true;
    }
    ~Connection()
    {
        if (loop)
            pulse.stopThreadedLoop(loop);
        if (context) {
            pulse.disconnect(context);
            pulse.unrefContext(context);
        }
        if (loop)
            pulse.freeThreadedLoop(loop);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool standing()
    {
        if (!context || failed)
            return false;
        pulse.lockThreadedLoop(loop);
        const bool good = PA_CONTEXT_IS_GOOD(pulse.state(context));
        pulse.unlockThreadedLoop(loop);
        return good;
    }

    // PulseAudio itself never leaves a stream silent after a suspend, and a change it reports
    // is one a player made: only PipeWire's server is watched.
    static void stateChanged(pa_context* context, void* userdata)
    {
        auto* self = static_cast<Connection*>(userdata);
        if (self->pulse.state(context) == PA_CONTEXT_READY)
            self->forget(self->pulse.askServerInfo(context, &Connection::serverSeen, self));
    }

    static void serverSeen(pa_context* context, const pa_server_info* info, void* userdata)
    {
        auto* self = static_cast<Connection*>(userdata);
        if (!info || !info->server_name || !std::strstr(info->server_name, "PipeWire"))
            return;
        self->forget(self->pulse.subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
        self->forget(self->pulse.askSinkInputs(context, &Connection::sinkInputSeen, self));
    }

    static void sinkInputEvent(pa_context* context, pa_subscription_event_type_t event, std::uint32_t index, void* userdata)
    {
        auto* self = static_cast<Connection*>(userdata);
        if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT)
            return;
        switch (event & PA_SUBSCRIPTION_EVENT_TYPE_MASK) {
        case PA_SUBSCRIPTION_EVENT_REMOVE:
            self->playing.erase(index);
            break;
        case PA_SUBSCRIPTION_EVENT_CHANGE:
            self->forget(self->pulse.askSinkInput(context, index, &Connection::sinkInputChanged, self));
            break;
        default:
            self->forget(self->pulse.askSinkInput(context, index, &Connection::sinkInputSeen, self));
        }
    }

    static void sinkInputSeen(pa_context*, const pa_sink_input_info* info, int, void* userdata)
    {
        static_cast<Connection*>(userdata)->see(info, false);
    }

    static void sinkInputChanged(pa_context*, const pa_sink_input_info* info, int, void* userdata)
    {
        static_cast<Connection*>(userdata)->see(info, true);
    }

    // A stream is corked, and then changes more than once, while it is being connected: a
    // change to one that has played on a sink a while, where nothing a player changes has
    // changed (its sink, volume, muting, corking), is its node paused by the server. A pause
    // the answer still shows corked says so plainly; the server resumes the node at once, and
    // the answer to the question the change event raised mostly comes after that.
    void see(const pa_sink_input_info* info, bool changed)
    {
        if (!info || !ours(info) || info->sink == PA_INVALID_INDEX)
            return;
        const Playing now { info->sink, info->mute != 0, info->volume, std::chrono::steady_clock::now() };
        const auto seen = playing.find(info->index);
        const bool same = seen != playing.end() && seen->second.sameAs(now);
        const bool settled = same && now.since - seen->second.since >= settling;
        if (seen != playing.end() && (info->corked || (changed && settled))) {
            playing.erase(seen);
            paused();
            return;
        }
        if (!info->corked && !same)
            playing.insert_or_assign(info->index, now);
    }

    bool ours(const pa_sink_input_info* info) const
    {
        const char* process = pulse.property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
        const char* machine = pulse.property(info->proplist, PA_PROP_APPLICATION_PROCESS_HOST);
        return process && machine && process == processId && machine == host;
    }

    void forget(pa_operation* operation) const
    {
        if (operation)
            pulse.unrefOperation(operation);
    }

    const Libpulse& pulse;
    const std::function<void()>& paused;
    pa_threaded_mainloop* loop;
    pa_context* context;
    bool failed = false;
    struct Playing {
        std::uint32_t sink;
        bool muted;
        pa_cvolume volume;
        std::chrono::steady_clock::time_point since;

        bool sameAs(const Playing& other) const
        {
            return sink == other.sink && muted == other.muted && volume.channels == other.volume.channels
                && std::equal(volume.values, volume.values + volume.channels, other.volume.values);
        }
    };
    // Longer than a stream takes to be connected and to settle on its sink.
    static constexpr auto settling = std::chrono::milliseconds(500);
    std::map<std::uint32_t, Playing> playing; // the game's sink inputs seen playing, by the loop's thread
    const std::string processId = std::to_string(getpid());
    const std::string host = hostName();
};

PausedStreamWatch::PausedStreamWatch(std::function<void()> paused)
    : m_paused(std::move(paused))
{
    keepConnected();
}

PausedStreamWatch::~PausedStreamWatch() = default;

void PausedStreamWatch::keepConnected()
{
    const Libpulse& pulse = Libpulse::get();
    if (!pulse.loaded() || (m_connection && m_connection->standing()))
        return;
    m_connection.reset();
    m_connection = std::make_unique<Connection>(pulse, m_paused);
}

#else

struct PausedStreamWatch::Connection { };

PausedStreamWatch::PausedStreamWatch(std::function<void()> paused)
    : m_paused(std::move(paused))
{
}

PausedStreamWatch::~PausedStreamWatch() = default;

void PausedStreamWatch::keepConnected() { }

#endif

} // namespace host
