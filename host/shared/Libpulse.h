#pragma once

#if __has_include(<pulse/pulseaudio.h>)
#include <pulse/pulseaudio.h>
#define MOLVENTARIK_HAS_LIBPULSE 1
#endif

namespace host {

#ifdef MOLVENTARIK_HAS_LIBPULSE

// libpulse, loaded when the game first talks to a sound server of its own accord, as SDL loads
// it: the game needs it only where there is a server to talk to, and it stays loaded, as SDL
// keeps it. `loaded()` is false where the library or any of these functions is missing.
class Libpulse {
public:
    static const Libpulse& get();
    bool loaded() const { return m_loaded; }

private:
    Libpulse();
    void* m_library;
    bool m_loaded = false;

    template<typename Function>
    Function* find(const char* name);

public:
    decltype(&pa_mainloop_new) newLoop;
    decltype(&pa_mainloop_get_api) loopApi;
    decltype(&pa_mainloop_prepare) prepare;
    decltype(&pa_mainloop_poll) poll;
    decltype(&pa_mainloop_dispatch) dispatch;
    decltype(&pa_mainloop_free) freeLoop;
    decltype(&pa_threaded_mainloop_new) newThreadedLoop;
    decltype(&pa_threaded_mainloop_get_api) threadedLoopApi;
    decltype(&pa_threaded_mainloop_start) startThreadedLoop;
    decltype(&pa_threaded_mainloop_stop) stopThreadedLoop;
    decltype(&pa_threaded_mainloop_lock) lockThreadedLoop;
    decltype(&pa_threaded_mainloop_unlock) unlockThreadedLoop;
    decltype(&pa_threaded_mainloop_free) freeThreadedLoop;
    decltype(&pa_context_new) newContext;
    decltype(&pa_context_connect) connect;
    decltype(&pa_context_set_state_callback) onState;
    decltype(&pa_context_get_state) state;
    decltype(&pa_context_errno) error;
    decltype(&pa_strerror) errorText;
    decltype(&pa_context_get_server_info) askServerInfo;
    decltype(&pa_context_set_subscribe_callback) onEvent;
    decltype(&pa_context_subscribe) subscribe;
    decltype(&pa_context_get_sink_input_info) askSinkInput;
    decltype(&pa_context_get_sink_input_info_list) askSinkInputs;
    decltype(&pa_proplist_gets) property;
    decltype(&pa_operation_unref) unrefOperation;
    decltype(&pa_context_disconnect) disconnect;
    decltype(&pa_context_unref) unrefContext;
};

#endif

} // namespace host
