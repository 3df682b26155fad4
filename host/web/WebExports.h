#pragma once

// What the game gives the page: the functions of the WebAssembly module that the page's script
// calls (host/web/site/game.js and the modules it hands the game to), besides the header that
// Asyncify's build reads its kept stack from (host/web/SuspendedStack.cpp). Texts are UTF-8.

#include <cstdint>

#define MOLVENTARIK_PAGE_EXPORT(name) __attribute__((export_name(#name)))

extern "C" {
// Plays one game; returns only when the game itself returns, since an end of the program leaves
// through the page (host/web/WebImports.h).
MOLVENTARIK_PAGE_EXPORT(molventarik_run) int molventarikRun();

// Room for `length` bytes of a replay, which the page writes in before it runs the game; null
// when a replay cannot be that long (host/web/PageReplay.h).
MOLVENTARIK_PAGE_EXPORT(molventarik_replay_room) std::uint8_t* molventarikReplayRoom(std::int32_t length);
// Reads the replay written into the room: null when it is one, which the game then plays, else
// what is wrong with it and on which line, NUL-terminated, in the words the program says it with.
MOLVENTARIK_PAGE_EXPORT(molventarik_replay_refusal) const char* molventarikReplayRefusal();
// The game recorded so far, the text of a replay file, and its length in bytes; empty for a
// game that is a replay.
MOLVENTARIK_PAGE_EXPORT(molventarik_recording) const char* molventarikRecording();
MOLVENTARIK_PAGE_EXPORT(molventarik_recording_length) std::int32_t molventarikRecordingLength();

// The 80 × 25 text of the screen presented last (console/ScreenText.h), NUL-terminated.
MOLVENTARIK_PAGE_EXPORT(molventarik_screen_text) const char* molventarikScreenText();
}
