// Loaded into the game with LD_PRELOAD by measure-window.sh: notes when a frame reaches the
// window and when a key event reaches the game, without touching the program. Each line of
// the log: "frame REALTIME_NS DRAW_NS" (drawing time from the texture upload to the present),
// "key REALTIME_NS 0" (the first key or text event since the last frame).
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* logFile;
static long long drawStart;
static int keyPending;

static long long clockNs(clockid_t clock)
{
    struct timespec now;
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void note(const char* kind, long long a, long long b)
{
    if (!logFile) {
        const char* path = getenv("WINDOW_PROBE_LOG");
        logFile = fopen(path ? path : "/dev/null", "a");
        if (!logFile)
            return;
        setvbuf(logFile, NULL, _IOLBF, 0);
    }
    fprintf(logFile, "%s %lld %lld\n", kind, a, b);
}

static void noteEvent(const SDL_Event* event)
{
    if (!event || keyPending)
        return;
    if (event->type == SDL_KEYDOWN || event->type == SDL_TEXTINPUT) {
        keyPending = 1;
        note("key", clockNs(CLOCK_REALTIME), 0);
    }
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch)
{
    static int (*real)(SDL_Texture*, const SDL_Rect*, const void*, int);
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_UpdateTexture");
    drawStart = clockNs(CLOCK_MONOTONIC);
    return real(texture, rect, pixels, pitch);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    static void (*real)(SDL_Renderer*);
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    const long long end = clockNs(CLOCK_MONOTONIC);
    note("frame", clockNs(CLOCK_REALTIME), drawStart ? end - drawStart : 0);
    drawStart = 0;
    keyPending = 0;
}

int SDL_PollEvent(SDL_Event* event)
{
    static int (*real)(SDL_Event*);
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_PollEvent");
    const int result = real(event);
    if (result)
        noteEvent(event);
    return result;
}

int SDL_WaitEvent(SDL_Event* event)
{
    static int (*real)(SDL_Event*);
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_WaitEvent");
    const int result = real(event);
    if (result)
        noteEvent(event);
    return result;
}

int SDL_WaitEventTimeout(SDL_Event* event, int timeout)
{
    static int (*real)(SDL_Event*, int);
    if (!real)
        real = dlsym(RTLD_NEXT, "SDL_WaitEventTimeout");
    const int result = real(event, timeout);
    if (result)
        noteEvent(event);
    return result;
}
