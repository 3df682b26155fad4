// Replays: the format's text, the recording and the playing back on the scripted host, and the
// table of games recorded in a terminal (tests/replays/), played back on the stream host to
// their golden transcripts and to the golden speech a screen reader is given of them.

#include "tests/support/GameTestSupport.h"
#include "tests/support/SpokenHost.h"
#include "tests/support/TestConsole.h"

#include "console/Console.h"
#include "console/HostInBetween.h"
#include "console/RecordingHost.h"
#include "console/ReplayFormat.h"
#include "console/ReplayingHost.h"
#include "game/Game.h"
#include "host/stream/StreamHost.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using console::InputEvent;
using console::InputRead;
using console::ReplayRecord;

const std::string header = "molventarik-replay 1\nstart 21:30:00.00\nabilities keyboard\n";

std::variant<console::Replay, console::ReplayError> parsed(const std::string& text)
{
    return console::parseReplay(text);
}

// Every kind of record, written and read back as it was.
TEST(ReplayFormatTest, EveryRecordReadsBackAsItWasWritten)
{
    const console::ReplayStart start { { 23, 59, 58, 99 }, { true, false, true } };
    const std::vector<ReplayRecord> records = {
        ReplayRecord::ofClock(0, { 23, 59, 59, 1 }),
        ReplayRecord::ofEvent(1'000, InputEvent::character(13)),
        ReplayRecord::ofEvent(1'000, InputEvent::character(255)),
        ReplayRecord::ofEvent(2'000, InputEvent::specialKey(console::Key::F12)),
        ReplayRecord::ofEvent(2'000, InputEvent::specialKey(console::Key::Letter, console::Alt, 'Q')),
        ReplayRecord::ofEvent(2'000, InputEvent::specialKey(console::Key::Other, console::Shift | console::Ctrl)),
        ReplayRecord::ofEvent(3'000, InputEvent::modifierPress()),
        ReplayRecord::ofEvent(3'000, InputEvent::breakRequest()),
        ReplayRecord::ofEvent(3'000, InputEvent::pauseRequest()),
        ReplayRecord::ofEvent(4'000, InputEvent::endRequest(143)),
        ReplayRecord::ofInput(5'000, InputRead::of(0)),
        ReplayRecord::ofInput(86'400'000'000'000, InputRead::end()),
    };
    std::string text = console::replayHeader(start);
    for (const ReplayRecord& record : records)
        text += console::replayLine(record);
    const auto result = parsed(text);
    ASSERT_TRUE(std::holds_alternative<console::Replay>(result)) << std::get<console::ReplayError>(result).what;
    const console::Replay& replay = std::get<console::Replay>(result);
    EXPECT_EQ(replay.start.timeOfDay, start.timeOfDay);
    EXPECT_EQ(replay.start.abilities, start.abilities);
    ASSERT_EQ(replay.records.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(console::replayLine(records[i]));
        EXPECT_EQ(replay.records[i].at, records[i].at);
        EXPECT_EQ(replay.records[i].kind, records[i].kind);
        EXPECT_EQ(replay.records[i].event, records[i].event);
        EXPECT_EQ(replay.records[i].input, records[i].input);
        EXPECT_EQ(replay.records[i].clock, records[i].clock);
    }
}

struct Refusal {
    const char* name;
    std::string text;
    int line;
    const char* says;
};

class ReplayRefusalTest : public ::testing::TestWithParam<Refusal> { };

TEST_P(ReplayRefusalTest, NamesTheLineAndWhatIsWrong)
{
    const auto result = parsed(GetParam().text);
    ASSERT_TRUE(std::holds_alternative<console::ReplayError>(result)) << "read as a replay";
    const console::ReplayError& error = std::get<console::ReplayError>(result);
    EXPECT_EQ(error.line, GetParam().line) << error.what;
    EXPECT_NE(error.what.find(GetParam().says), std::string::npos) << error.what;
}

INSTANTIATE_TEST_SUITE_P(Texts, ReplayRefusalTest,
    ::testing::Values(
        Refusal { "Empty", "", 1, "empty" },
        Refusal { "Foreign", "\x89PNG\r\n\x1a\n", 1, "not a Molventarik replay" },
        Refusal { "NewerVersion", "molventarik-replay 2\nstart 21:30:00.00\nabilities\n", 1, "newer Molventarik (format version 2" },
        Refusal { "VersionZero", "molventarik-replay 0\n", 1, "version" },
        Refusal { "HeaderOnly", "molventarik-replay 1\n", 1, "before its third line" },
        Refusal { "BadStart", "molventarik-replay 1\nstart 24:00:00.00\nabilities\n", 2, "start HH:MM:SS.HH" },
        Refusal { "UnknownAbility", "molventarik-replay 1\nstart 21:30:00.00\nabilities mouse\n", 3, "\"mouse\"" },
        Refusal { "TwiceAnAbility", "molventarik-replay 1\nstart 21:30:00.00\nabilities input input\n", 3, "once each" },
        Refusal { "CutOff", header + "100 char 32\n200 cha", 5, "cut off" },
        Refusal { "NoTime", header + "char 32\n", 4, "microseconds" },
        Refusal { "NegativeTime", header + "-5 char 32\n", 4, "microseconds" },
        Refusal { "HugeTime", header + "99999999999999999999 char 32\n", 4, "microseconds" },
        Refusal { "BackInTime", header + "200 char 32\n100 char 32\n", 5, "earlier" },
        Refusal { "UnknownRecord", header + "100 mouse 1 2\n", 4, "\"mouse\"" },
        Refusal { "CharacterZero", header + "100 char 0\n", 4, "char record" },
        Refusal { "CharacterTooLarge", header + "100 char 256\n", 4, "char record" },
        Refusal { "UnknownKey", header + "100 key f13 0 0 0\n", 4, "key record" },
        Refusal { "ShortKey", header + "100 key f1 0 0\n", 4, "key record" },
        Refusal { "ModifiersOutOfRange", header + "100 key f1 0 8 0\n", 4, "key record" },
        Refusal { "MoreAfterARecord", header + "100 break now\n", 4, "more after" },
        Refusal { "BadClock", header + "100 clock 12:60:00.00\n", 4, "clock record" },
        Refusal { "InputAfterItsEnd", header + "100 input end\n200 input 49\n", 5, "after the input's end" },
        Refusal { "CarriageReturns", "molventarik-replay 1\r\n", 1, "version" },
        Refusal { "TooLarge", header + std::string(console::maxReplayBytes, '\n'), 0, "larger" }),
    [](const ::testing::TestParamInfo<Refusal>& testCase) { return std::string(testCase.param.name); });

// A scripted host's game, recorded, then played back on another: the same last screen, the same
// sounds, the same words left and the same ending.
class Lines final : public console::ReplayOutput {
public:
    void write(std::string_view lines) override { text += lines; }
    std::string text;
};

struct Played {
    int status = 0;
    std::string screen;
    std::vector<testsupport::RecordedSound> sounds;
    std::vector<std::string> leftMessages;
};

Played play(console::Host& host, testsupport::ScriptedHost& shown)
{
    console::Runtime runtime(host);
    console::Console console(runtime);
    game::Game game(console);
    Played played;
    played.status = console.run([&] { game.run(); });
    played.screen = testsupport::goldenText(runtime.screen());
    played.sounds = shown.sink.sounds;
    played.leftMessages = shown.leftMessages;
    return played;
}

TEST(ReplayTest, AGameRecordedOnOneHostPlaysTheSameOnAnother)
{
    testsupport::ScriptedHost recorded;
    recorded.setTimeOfDay({ 21, 30, 0, 0 });
    // As a real host delivers them: each at its time, the game waiting for some of them.
    const std::vector<std::pair<double, InputEvent>> keys = {
        { 2.0, InputEvent::character('7') }, // during the title's melody
        { 16.0, InputEvent::specialKey(console::Key::Right) },
        { 17.0, InputEvent::character(' ') },
        { 18.0, InputEvent::character('0') },
        { 18.5, InputEvent::character('\r') },
        { 19.0, InputEvent::pauseRequest() },
        { 20.0, InputEvent::character('x') },
        { 21.0, InputEvent::character('1') },
        { 21.2, InputEvent::character('x') },
        { 21.4, InputEvent::character('\r') },
        { 22.0, InputEvent::breakRequest() },
        { 23.0, InputEvent::character(' ') },
    };
    for (const auto& [seconds, event] : keys)
        recorded.pressAt(static_cast<console::Nanoseconds>(seconds * 1e9), event);
    Lines lines;
    console::RecordingHost recording(recorded, lines);
    const Played original = play(recording, recorded);

    const auto result = parsed(lines.text);
    ASSERT_TRUE(std::holds_alternative<console::Replay>(result)) << std::get<console::ReplayError>(result).what;
    testsupport::ScriptedHost shown;
    shown.setTimeOfDay({ 3, 0, 0, 0 });                                     // the replay's clock readings, not this host's
    shown.pressAt(1'000'000'000, InputEvent::specialKey(console::Key::Up)); // its own keys do nothing
    console::ReplayingHost replaying(shown, std::get<console::Replay>(result));
    const Played again = play(replaying, shown);

    EXPECT_EQ(again.status, original.status);
    EXPECT_EQ(again.screen, original.screen);
    EXPECT_EQ(again.leftMessages, original.leftMessages);
    ASSERT_EQ(again.sounds.size(), original.sounds.size());
    for (std::size_t i = 0; i < original.sounds.size(); ++i)
        EXPECT_EQ(again.sounds[i].sound, original.sounds[i].sound) << "sound " << i;
    EXPECT_NE(original.screen.find("Redo from start"), std::string::npos) << original.screen;
    EXPECT_EQ(original.leftMessages, std::vector<std::string> { "*Break*" });
}

// A stop of the process is left out of the recorded times, and out of the file.
TEST(ReplayTest, ARecordingLeavesAStopOutOfItsTimes)
{
    testsupport::ScriptedHost host;
    host.setTimeOfDay({ 21, 30, 0, 0 });
    host.pressAt(1'000'000'000, InputEvent::character('a'));
    host.pressAt(2'000'000'000, InputEvent::continuedAfterStop(500'000'000));
    host.pressAt(3'000'000'000, InputEvent::character('b'));
    Lines lines;
    console::RecordingHost recording(host, lines);
    console::HostEvents events;
    for (int wait = 0; wait < 3; ++wait)
        recording.waitForEvents(4'000'000'000, events, false);
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(lines.text, header + "1000000 char 97\n2500000 char 98\n");
}

// The table of games recorded in a terminal, each played back through the stream host.
std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string replayedTranscript(const console::Replay& replay, int& status)
{
    std::FILE* output = std::tmpfile();
    {
        host::StreamHost stream(-1, fileno(output));
        console::ReplayingHost replaying(stream, replay);
        console::Runtime runtime(replaying);
        console::Console console(runtime);
        game::Game game(console);
        status = console.run([&] { game.run(); });
    }
    std::fflush(output);
    std::rewind(output);
    std::string text;
    char buffer[4096];
    for (std::size_t length; (length = std::fread(buffer, 1, sizeof buffer, output)) > 0;)
        text.append(buffer, length);
    std::fclose(output);
    return text;
}

// A host on which the game's work takes time, as on a slow machine or in a busy browser: each
// screen shown and each reading of the clock puts the clock on, so that the game comes later to
// everything after them than it would on the streams.
class SlowHost final : public console::HostInBetween {
public:
    SlowHost(console::Host& host, console::Nanoseconds cost)
        : HostInBetween(host)
        , m_cost(cost)
    {
    }

    void present(const console::Screen& screen) override
    {
        m_lag += m_cost;
        m_host.present(screen);
    }
    console::Nanoseconds now() override
    {
        m_lag += m_cost / 10;
        return m_host.now() + m_lag;
    }
    void waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool forInput) override
    {
        m_host.waitForEvents(deadline ? std::optional(*deadline - m_lag) : std::nullopt, events, forInput);
    }

private:
    console::Nanoseconds m_cost;
    console::Nanoseconds m_lag = 0;
};

// What a screen reader is given of the replayed game, on the same host as the transcript (the
// page's log says the same), or on one as slow as `cost` makes it.
std::string replayedSpeech(const console::Replay& replay, console::Nanoseconds cost = 0)
{
    std::FILE* nowhere = std::fopen("/dev/null", "w");
    host::StreamHost stream(-1, fileno(nowhere));
    SlowHost slow(stream, cost);
    console::ReplayingHost replaying(slow, replay);
    testsupport::SpokenHost spoken(replaying);
    console::Runtime runtime(spoken);
    console::Console console(runtime);
    game::Game game(console);
    console.run([&] { game.run(); });
    std::fclose(nowhere);
    return spoken.speaker.text();
}

struct RecordedGame {
    const char* name;
    const char* shows; // what the game must come to, so that a fixture cannot be trivially empty
};

class RecordedGameTest : public ::testing::TestWithParam<RecordedGame> { };

TEST_P(RecordedGameTest, PlaysBackThroughTheStreamsToItsGoldenTranscript)
{
    const std::string name = GetParam().name;
    const auto result = parsed(fileText(std::string(REPLAYS_DIR) + "/" + name + ".replay"));
    ASSERT_TRUE(std::holds_alternative<console::Replay>(result)) << std::get<console::ReplayError>(result).what;
    int status = -1;
    const std::string transcript = replayedTranscript(std::get<console::Replay>(result), status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(transcript.find(GetParam().shows), std::string::npos) << transcript;
    EXPECT_TRUE(matchesGoldenFile(transcript, "replay-" + name + ".txt"));
    int statusAgain = -1;
    EXPECT_EQ(replayedTranscript(std::get<console::Replay>(result), statusAgain), transcript);
    const std::string speech = replayedSpeech(std::get<console::Replay>(result));
    EXPECT_NE(speech.find("? "), std::string::npos) << "no prompt said: " << speech; // a line typed ahead is not said
    EXPECT_TRUE(matchesGoldenFile(speech, "speech-replay-" + name + ".txt"));
    // However slow the host, the same game.
    for (const console::Nanoseconds cost : { 10'000'000LL, 200'000'000LL })
        EXPECT_EQ(replayedSpeech(std::get<console::Replay>(result), cost), speech) << "each screen costing " << cost / 1'000'000 << " ms";
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedGameTest,
    ::testing::Values(RecordedGame { "won", "GL\u00DCCKWUNSCH!!!" },
        RecordedGame { "lost", "Die gesuchte Zahl war die" },
        RecordedGame { "redo-from-start", "Redo from start" },
        RecordedGame { "break", "*Break*" },
        RecordedGame { "pause", "Leider zu klein!" },
        RecordedGame { "type-ahead-during-the-melody", "Bitte raten Sie die Zahl: 37" }),
    [](const ::testing::TestParamInfo<RecordedGame>& testCase) {
        std::string name = testCase.param.name;
        std::erase(name, '-');
        return name;
    });

} // namespace
