#pragma once

// What the game and the page's script agree on besides the names of the functions: the record of
// a key, its kinds and modifiers, and the sizes of what the game hands over. The page's scripts
// take the same numbers from contract.js, which the build writes from this header
// (host/web/ContractModule.cpp).

#include "console/ReplayFormat.h"

#include <cstddef>
#include <cstdint>

namespace host::page {

// The screen as the game presents it: row by row, each pixel the bytes red, green, blue and 255.
constexpr std::int32_t frameWidth = 640;
constexpr std::int32_t frameHeight = 200;
constexpr std::int32_t frameBytesPerPixel = 4;

// Hours, minutes, seconds and hundredths of the local time.
constexpr std::int32_t timeOfDayFields = 4;

// The most bytes of a replay that the page hands over: one more than a replay can have, so that
// the game can say that a longer one is none.
constexpr std::int32_t replayRoomBytes = console::maxReplayBytes + 1;

// A name of a key, NUL-terminated: the page writes at most one less.
constexpr std::size_t nameSize = 32;

// One key or touch from the page's queue, as the page saw it.
struct PageEvent {
    std::int32_t kind;      // EventKind
    std::int32_t codePoint; // the key's text when it is one character, else 0
    std::int32_t modifiers; // PageModifier bits
    char key[nameSize];     // KeyboardEvent.key when it names a key ("ArrowUp"), else empty
    char code[nameSize];    // KeyboardEvent.code, the key's place on the keyboard ("KeyA")
};

// Where the page writes each field of a PageEvent.
namespace pageEventLayout {
constexpr std::size_t kind = 0;
constexpr std::size_t codePoint = 4;
constexpr std::size_t modifiers = 8;
constexpr std::size_t key = 12;
constexpr std::size_t code = key + nameSize;
constexpr std::size_t size = code + nameSize;
} // namespace pageEventLayout

static_assert(offsetof(PageEvent, kind) == pageEventLayout::kind);
static_assert(offsetof(PageEvent, codePoint) == pageEventLayout::codePoint);
static_assert(offsetof(PageEvent, modifiers) == pageEventLayout::modifiers);
static_assert(offsetof(PageEvent, key) == pageEventLayout::key);
static_assert(offsetof(PageEvent, code) == pageEventLayout::code);
static_assert(sizeof(PageEvent) == pageEventLayout::size);

enum EventKind : std::int32_t {
    NoEvent = 0,
    KeyDown = 1,
    AnyKey = 2, // the touch keypad's key for "press a key": ends a wait, delivers nothing
};

// What a text handed to the page's screen reader is.
enum TranscriptKind : std::int32_t {
    TranscriptLine = 0,   // a text to be said: the words of a row, a sentence, a line taken
    TranscriptPrompt = 1, // the text before a line to be typed, said before it is read
    TranscriptTyped = 2,  // the line being typed, whenever it changes; empty once it is ended
};

enum PageModifier : std::int32_t {
    ShiftHeld = 1,
    CtrlHeld = 2,
    AltHeld = 4,
};

} // namespace host::page
