#pragma once

// A recorded game as text, which a person can read and a fault report can carry. Time and the
// keys are the only inputs the game has, so a game is told whole by how it started and by what
// came in, when:
//
//     molventarik-replay 1
//     start 21:04:59.37
//     abilities keyboard
//     1841250 char 13
//     2330981 clock 21:05:01.70
//     5102337 key f12 0 0 0
//
// The first line is the magic word and the format's version; then the time of day at the
// start; then what the recorded host had (any of the words input, output and keyboard:
// redirected input, redirected output, a keyboard). Every further line is one record: the
// microseconds since the start on the monotonic clock, never fewer than the line before, and
// what came: `char C` (a character, 1-255, of code page 437), `key NAME CHARACTER MODIFIERS
// CODE` (any other key event), `modifier`, `break`, `pause`, `end STATUS` (the window closed
// or a signal), `clock HH:MM:SS.HH` (a reading of the time of day, which seeds the secret),
// `input BYTE` (a byte of redirected input) and `input end` (its end). Every line ends with a
// line feed, so that a file cut off in the middle of a line is seen to be.

#include "console/Host.h"
#include "console/InputEvent.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace console {

inline constexpr std::string_view replayMagic = "molventarik-replay";
inline constexpr int replayVersion = 1;
// Far more than any game needs; a larger file is not a replay.
inline constexpr std::size_t maxReplayBytes = 1 << 20;

struct ReplayStart {
    TimeOfDay timeOfDay;
    HostAbilities abilities;
};

// One thing that came in, at `at` nanoseconds after the start (kept in whole microseconds).
struct ReplayRecord {
    enum class Kind : std::uint8_t { Event,
        Input,
        Clock };
    Nanoseconds at = 0;
    Kind kind = Kind::Event;
    InputEvent event;
    InputRead input;
    TimeOfDay clock;

    static ReplayRecord ofEvent(Nanoseconds at, const InputEvent& event) { return { at, Kind::Event, event, {}, {} }; }
    static ReplayRecord ofInput(Nanoseconds at, InputRead input) { return { at, Kind::Input, {}, input, {} }; }
    static ReplayRecord ofClock(Nanoseconds at, TimeOfDay clock) { return { at, Kind::Clock, {}, {}, clock }; }
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayRecord> records;
};

// What is wrong with a text that is not a replay, and on which line (1 for the first).
struct ReplayError {
    int line = 0;
    std::string what;
};

// The first three lines, and one record's line; each ends with its line feed. A stop of the
// process (InputEvent::Kind::Continued) has no line: the recorded times leave the stop out.
std::string replayHeader(const ReplayStart& start);
std::string replayLine(const ReplayRecord& record);

std::variant<Replay, ReplayError> parseReplay(std::string_view text);

// What is wrong, with the line it is on ("line 3: ..."): the words every host refuses a replay
// with.
std::string describe(const ReplayError& error);

} // namespace console
