#include "host/shared/SoundServerAnswer.h"

#include "host/shared/Libpulse.h"

#ifdef MOLVENTARIK_HAS_LIBPULSE
#include <chrono>
#include <optional>
#endif

namespace host {

#ifdef MOLVENTARIK_HAS_LIBPULSE

namespace {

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
    const Libpulse& pulse = Libpulse::get();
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
