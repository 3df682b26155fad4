#include "host/shared/SoundServerAnswer.h"

#if __has_include(<pulse/pulseaudio.h>)
#include <pulse/pulseaudio.h>

#include <chrono>
#include <optional>

#include <dlfcn.h>
#endif

namespace host {

#if __has_include(<pulse/pulseaudio.h>)

namespace {

// libpulse is loaded only for the question, as SDL loads it: the game needs it only where there
// is a server to ask, and stays loaded, as SDL keeps it.
class Libpulse {
public:
    Libpulse()
        : m_library(dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL))
    {
    }
    bool loaded() const { return m_library && newLoop && loopApi && newContext && connect && state && error
        && errorText && prepare && poll && dispatch && askServerInfo && unrefOperation && disconnect && unrefContext
        && freeLoop; }

    template<typename Function>
    Function* find(const char* name) const { return m_library ? reinterpret_cast<Function*>(dlsym(m_library, name)) : nullptr; }

private:
    void* m_library;

public:
    decltype(&pa_mainloop_new) newLoop = find<decltype(pa_mainloop_new)>("pa_mainloop_new");
    decltype(&pa_mainloop_get_api) loopApi = find<decltype(pa_mainloop_get_api)>("pa_mainloop_get_api");
    decltype(&pa_context_new) newContext = find<decltype(pa_context_new)>("pa_context_new");
    decltype(&pa_context_connect) connect = find<decltype(pa_context_connect)>("pa_context_connect");
    decltype(&pa_context_get_state) state = find<decltype(pa_context_get_state)>("pa_context_get_state");
    decltype(&pa_context_errno) error = find<decltype(pa_context_errno)>("pa_context_errno");
    decltype(&pa_strerror) errorText = find<decltype(pa_strerror)>("pa_strerror");
    decltype(&pa_mainloop_prepare) prepare = find<decltype(pa_mainloop_prepare)>("pa_mainloop_prepare");
    decltype(&pa_mainloop_poll) poll = find<decltype(pa_mainloop_poll)>("pa_mainloop_poll");
    decltype(&pa_mainloop_dispatch) dispatch = find<decltype(pa_mainloop_dispatch)>("pa_mainloop_dispatch");
    decltype(&pa_context_get_server_info) askServerInfo = find<decltype(pa_context_get_server_info)>("pa_context_get_server_info");
    decltype(&pa_operation_unref) unrefOperation = find<decltype(pa_operation_unref)>("pa_operation_unref");
    decltype(&pa_context_disconnect) disconnect = find<decltype(pa_context_disconnect)>("pa_context_disconnect");
    decltype(&pa_context_unref) unrefContext = find<decltype(pa_context_unref)>("pa_context_unref");
    decltype(&pa_mainloop_free) freeLoop = find<decltype(pa_mainloop_free)>("pa_mainloop_free");
};

constexpr auto patience = std::chrono::seconds(2);
constexpr int slice = 100'000; // microseconds a poll waits at most, so that the patience is kept
constexpr const char* silence = "it did not answer within two seconds";

// Turns the loop until `done` says so or the context has failed, or the patience is over.
template<typename Done>
std::optional<std::string> turnUntil(const Libpulse& pulse, pa_mainloop* loop, pa_context* context,
    std::chrono::steady_clock::time_point until, Done done)
{
    for (;;) {
        if (!PA_CONTEXT_IS_GOOD(pulse.state(context)))
            return pulse.errorText(pulse.error(context));
        if (done())
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= until)
            return silence;
        if (pulse.prepare(loop, slice) < 0 || pulse.poll(loop) < 0 || pulse.dispatch(loop) < 0)
            return pulse.errorText(pulse.error(context));
    }
}

// Once the server has taken the client, a question and its answer: a server that hands its
// memory over as a descriptor does so after taking the client, and a client that cannot take
// it fails only then.
std::optional<std::string> questionAnswered(const Libpulse& pulse, pa_mainloop* loop, pa_context* context)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    if (auto refusal = turnUntil(pulse, loop, context, until, [&] { return pulse.state(context) == PA_CONTEXT_READY; }))
        return refusal;
    bool answered = false;
    pa_operation* question = pulse.askServerInfo(
        context, [](pa_context*, const pa_server_info*, void* flag) { *static_cast<bool*>(flag) = true; }, &answered);
    if (!question)
        return pulse.errorText(pulse.error(context));
    auto refusal = turnUntil(pulse, loop, context, until, [&] { return answered; });
    pulse.unrefOperation(question);
    return refusal;
}

SoundServerAnswer answerOf(const std::optional<std::string>& refusal)
{
    if (!refusal)
        return { SoundServerAnswer::Kind::Took, {} };
    return { *refusal == silence ? SoundServerAnswer::Kind::Silent : SoundServerAnswer::Kind::Refused, *refusal };
}

} // namespace

SoundServerAnswer askSoundServer(const char* address)
{
    static const Libpulse pulse;
    if (!pulse.loaded())
        return {};
    pa_mainloop* loop = pulse.newLoop();
    if (!loop)
        return {};
    SoundServerAnswer answer;
    if (pa_context* context = pulse.newContext(pulse.loopApi(loop), "molventarik")) {
        if (pulse.connect(context, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            answer = { SoundServerAnswer::Kind::Refused, pulse.errorText(pulse.error(context)) };
        else
            answer = answerOf(questionAnswered(pulse, loop, context));
        pulse.disconnect(context);
        pulse.unrefContext(context);
    }
    pulse.freeLoop(loop);
    return answer;
}

#else

SoundServerAnswer askSoundServer(const char*)
{
    return {};
}

#endif

} // namespace host
