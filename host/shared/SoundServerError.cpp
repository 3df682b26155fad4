#include "host/shared/SoundServerError.h"

#if __has_include(<pulse/pulseaudio.h>)
#include <pulse/pulseaudio.h>

#include <chrono>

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
        && errorText && prepare && poll && dispatch && disconnect && unrefContext && freeLoop; }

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
    decltype(&pa_context_disconnect) disconnect = find<decltype(pa_context_disconnect)>("pa_context_disconnect");
    decltype(&pa_context_unref) unrefContext = find<decltype(pa_context_unref)>("pa_context_unref");
    decltype(&pa_mainloop_free) freeLoop = find<decltype(pa_mainloop_free)>("pa_mainloop_free");
};

constexpr auto patience = std::chrono::seconds(2);
constexpr int slice = 100'000; // microseconds a poll waits at most, so that the patience is kept

// Turns the loop until the context is ready or has failed, or the patience is over.
std::optional<std::string> answerOf(const Libpulse& pulse, pa_mainloop* loop, pa_context* context)
{
    const auto until = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const pa_context_state_t state = pulse.state(context);
        if (state == PA_CONTEXT_READY)
            return std::nullopt;
        if (!PA_CONTEXT_IS_GOOD(state))
            return pulse.errorText(pulse.error(context));
        if (std::chrono::steady_clock::now() >= until)
            return "it did not answer within two seconds";
        if (pulse.prepare(loop, slice) < 0 || pulse.poll(loop) < 0 || pulse.dispatch(loop) < 0)
            return pulse.errorText(pulse.error(context));
    }
}

} // namespace

std::optional<std::string> soundServerError(const char* address)
{
    static const Libpulse pulse;
    if (!pulse.loaded())
        return std::nullopt;
    pa_mainloop* loop = pulse.newLoop();
    if (!loop)
        return std::nullopt;
    std::optional<std::string> answer;
    if (pa_context* context = pulse.newContext(pulse.loopApi(loop), "molventarik")) {
        if (pulse.connect(context, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            answer = pulse.errorText(pulse.error(context));
        else
            answer = answerOf(pulse, loop, context);
        pulse.disconnect(context);
        pulse.unrefContext(context);
    }
    pulse.freeLoop(loop);
    return answer;
}

#else

std::optional<std::string> soundServerError(const char*)
{
    return std::nullopt;
}

#endif

} // namespace host
