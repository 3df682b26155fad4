#pragma once

// What the page gives the game: the functions of the page's script that the WebAssembly module
// imports (host/web/site/game.js), and the records they fill in (host/web/PageContract.h).
// Times are in milliseconds of the page's monotonic clock.

#include "host/web/PageContract.h"

#include <cstdint>

#define MOLVENTARIK_PAGE_FUNCTION(name) __attribute__((import_module("page"), import_name(#name)))

namespace host::page {

extern "C" {
MOLVENTARIK_PAGE_FUNCTION(enter_graphics_mode) void enterGraphicsMode();
// frameWidth × frameHeight pixels (PageContract.h).
MOLVENTARIK_PAGE_FUNCTION(present) void present(const std::uint32_t* pixels);
MOLVENTARIK_PAGE_FUNCTION(restore_display) void restoreDisplay();
MOLVENTARIK_PAGE_FUNCTION(now) double now();
// timeOfDayFields numbers: hours, minutes, seconds and hundredths of the local time.
MOLVENTARIK_PAGE_FUNCTION(time_of_day) void timeOfDay(std::int32_t* fields);
// Takes the oldest queued event into `event`; its kind, NoEvent when the queue is empty.
MOLVENTARIK_PAGE_FUNCTION(take_event) std::int32_t takeEvent(PageEvent* event);
// Suspends the game until an event is queued or the deadline passes (none when negative); the
// page goes on meanwhile.
MOLVENTARIK_PAGE_FUNCTION(wait_for_events) void waitForEvents(double deadline);
MOLVENTARIK_PAGE_FUNCTION(beep) void beep();
MOLVENTARIK_PAGE_FUNCTION(audio_begin_run) void audioBeginRun();
MOLVENTARIK_PAGE_FUNCTION(audio_append) void audioAppend(double startTick, std::int32_t ticks, std::int32_t period);
MOLVENTARIK_PAGE_FUNCTION(audio_stop) void audioStop();
// How far behind the moment it hears of a run the worklet plays it, in milliseconds.
MOLVENTARIK_PAGE_FUNCTION(audio_lead) double audioLead();
// The program has ended: the page throws, which unwinds the game's stack into the page.
[[noreturn]] MOLVENTARIK_PAGE_FUNCTION(exit_program) void exitProgram(std::int32_t exitStatus);
// A text of the screen for the page's screen reader, in UTF-8 (TranscriptKind).
MOLVENTARIK_PAGE_FUNCTION(transcript) void transcript(std::int32_t kind, const char* text, std::int32_t length);
// The text the program ends with (the break, a run-time error report), for the page's console log.
MOLVENTARIK_PAGE_FUNCTION(leave_message) void leaveMessage(const char* text, std::int32_t length);
}

} // namespace host::page
