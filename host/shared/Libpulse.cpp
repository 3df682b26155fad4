#include "host/shared/Libpulse.h"

#ifdef MOLVENTARIK_HAS_LIBPULSE

#include <dlfcn.h>

namespace host {

const Libpulse& Libpulse::get()
{
    static const Libpulse pulse;
    return pulse;
}

template<typename Function>
Function* Libpulse::find(const char* name)
{
    auto* function = m_library ? reinterpret_cast<Function*>(dlsym(m_library, name)) : nullptr;
    m_loaded = m_loaded && function;
    return function;
}

Libpulse::Libpulse()
    : m_library(dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL))
    , m_loaded(m_library != nullptr)
    , newLoop(find<decltype(pa_mainloop_new)>("pa_mainloop_new"))
    , loopApi(find<decltype(pa_mainloop_get_api)>("pa_mainloop_get_api"))
    , prepare(find<decltype(pa_mainloop_prepare)>("pa_mainloop_prepare"))
    , poll(find<decltype(pa_mainloop_poll)>("pa_mainloop_poll"))
    , dispatch(find<decltype(pa_mainloop_dispatch)>("pa_mainloop_dispatch"))
    , freeLoop(find<decltype(pa_mainloop_free)>("pa_mainloop_free"))
    , newThreadedLoop(find<decltype(pa_threaded_mainloop_new)>("pa_threaded_mainloop_new"))
    , threadedLoopApi(find<decltype(pa_threaded_mainloop_get_api)>("pa_threaded_mainloop_get_api"))
    , startThreadedLoop(find<decltype(pa_threaded_mainloop_start)>("pa_threaded_mainloop_start"))
    , stopThreadedLoop(find<decltype(pa_threaded_mainloop_stop)>("pa_threaded_mainloop_stop"))
    , lockThreadedLoop(find<decltype(pa_threaded_mainloop_lock)>("pa_threaded_mainloop_lock"))
    , unlockThreadedLoop(find<decltype(pa_threaded_mainloop_unlock)>("pa_threaded_mainloop_unlock"))
    , freeThreadedLoop(find<decltype(pa_threaded_mainloop_free)>("pa_threaded_mainloop_free"))
    , newContext(find<decltype(pa_context_new)>("pa_context_new"))
    , connect(find<decltype(pa_context_connect)>("pa_context_connect"))
    , onState(find<decltype(pa_context_set_state_callback)>("pa_context_set_state_callback"))
    , state(find<decltype(pa_context_get_state)>("pa_context_get_state"))
    , error(find<decltype(pa_context_errno)>("pa_context_errno"))
    , errorText(find<decltype(pa_strerror)>("pa_strerror"))
    , askServerInfo(find<decltype(pa_context_get_server_info)>("pa_context_get_server_info"))
    , onEvent(find<decltype(pa_context_set_subscribe_callback)>("pa_context_set_subscribe_callback"))
    , subscribe(find<decltype(pa_context_subscribe)>("pa_context_subscribe"))
    , askSinkInput(find<decltype(pa_context_get_sink_input_info)>("pa_context_get_sink_input_info"))
    , askSinkInputs(find<decltype(pa_context_get_sink_input_info_list)>("pa_context_get_sink_input_info_list"))
    , property(find<decltype(pa_proplist_gets)>("pa_proplist_gets"))
    , unrefOperation(find<decltype(pa_operation_unref)>("pa_operation_unref"))
    , disconnect(find<decltype(pa_context_disconnect)>("pa_context_disconnect"))
    , unrefContext(find<decltype(pa_context_unref)>("pa_context_unref"))
{
}

} // namespace host

#endif
