// The real game on the stream host, driven through a pipe as a script would drive it, with a
// fixed start time so that every run draws the same secrets.

#include "tests/support/TestConsole.h"

#include "console/Console.h"
#include "game/Game.h"
#include "host/stream/StreamHost.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr console::TimeOfDay startTime { 21, 30, 0, 0 };

struct Transcript {
    int exitStatus = 0;
    std::string text;
};

std::string contentsOf(int descriptor)
{
    std::string text;
    lseek(descriptor, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t length; (length = read(descriptor, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(length));
    return text;
}

// The game with `input` in a pipe (closed after it, as a script's pipe ends) or with no
// input stream at all; its output in a file.
Transcript playWith(const std::optional<std::string>& input)
{
    int inputDescriptor = -1;
    if (input) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        EXPECT_LT(input->size(), 65536u) << "the pipe would fill before the game reads it";
        EXPECT_EQ(write(ends[1], input->data(), input->size()), static_cast<ssize_t>(input->size()));
        close(ends[1]);
        inputDescriptor = ends[0];
    }
    std::FILE* output = std::tmpfile();
    Transcript transcript;
    {
        host::StreamHost host(inputDescriptor, fileno(output), startTime);
        console::Runtime runtime(host);
        console::Console console(runtime);
        game::Game game(console);
        transcript.exitStatus = console.run([&] { game.run(); });
    }
    transcript.text = contentsOf(fileno(output));
    std::fclose(output);
    if (inputDescriptor >= 0)
        close(inputDescriptor);
    return transcript;
}

Transcript play(const std::string& input) { return playWith(input); }
Transcript playWithoutInput() { return playWith(std::nullopt); }

::testing::AssertionResult matchesGoldenTranscript(const std::string& actual, const std::string& name)
{
    return matchesGoldenFile(actual, "stream-" + name + ".txt");
}

// The secret of the first round, as the loss line of a lost round tells it.
int firstSecret()
{
    const Transcript lost = play("0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(lost.text, match, std::regex("Die gesuchte Zahl war die  ([0-9]+)\n")));
    return match.empty() ? 0 : std::stoi(match[1]);
}

bool hasControlBytes(const std::string& text)
{
    for (char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value < 0x20 && value != '\n') || value == 0x7F)
            return true;
    }
    return false;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

TEST(StreamHostTest, LostGameShowsTitleInstructionsFiveAnsweredGuessesTheSecretAndThePlayAgainQuestion)
{
    const Transcript transcript = play("0\r\n0\r\n0\r\n0\r\n0\r\n2\r\n");
    EXPECT_EQ(transcript.exitStatus, 0);
    EXPECT_EQ(count(transcript.text, "Bitte raten Sie die Zahl: 0\n"), 5u);
    EXPECT_TRUE(matchesGoldenTranscript(transcript.text, "loss"));
}

TEST(StreamHostTest, WonGamePlayedAgainStartsAtTheTitleAndEndsWithTheEndOfInput)
{
    const int secret = firstSecret();
    const Transcript transcript = play(std::to_string(secret) + "\r\n1\r\n");
    EXPECT_EQ(transcript.exitStatus, 1);
    EXPECT_EQ(count(transcript.text, "MOLVENTARIK"), 2u);
    EXPECT_NE(transcript.text.find("SIE HABEN DIE ZAHL ERRATEN!!!"), std::string::npos);
    EXPECT_TRUE(std::regex_search(transcript.text, std::regex("Bitte raten Sie die Zahl: \nInput past end of file in line 1 "
                                                              "of module MOLVEN   at address [0-9A-F]{4}:[0-9A-F]{4}\n$")));
    EXPECT_TRUE(matchesGoldenTranscript(transcript.text, "win-again"));
}

// A rejected line, a number too large, a control character shown as its glyph, a line longer
// than a row, and then the end of the input in the middle of a line.
TEST(StreamHostTest, RejectedLinesAreAnsweredAndTheEndOfInputStopsTheProgram)
{
    const Transcript transcript = play("50 Euro\r\n1E39\r\n4\x01\r\n" + std::string(100, '7') + "\r\n12");
    EXPECT_EQ(transcript.exitStatus, 1);
    EXPECT_EQ(count(transcript.text, "Redo from start\n"), 4u);
    EXPECT_NE(transcript.text.find("Bitte raten Sie die Zahl: 50 Euro\n\nRedo from start\n"), std::string::npos);
    EXPECT_NE(transcript.text.find("\nOverflow\nRedo from start\n"), std::string::npos);
    EXPECT_NE(transcript.text.find("Bitte raten Sie die Zahl: 4\xe2\x98\xba\n"), std::string::npos);
    EXPECT_NE(transcript.text.find("Bitte raten Sie die Zahl: 12\nInput past end of file"), std::string::npos);
    EXPECT_TRUE(matchesGoldenTranscript(transcript.text, "redo"));
}

TEST(StreamHostTest, WithoutAnyInputTheFirstPromptMeetsTheEndOfInputAtOnce)
{
    const Transcript transcript = playWithoutInput();
    EXPECT_EQ(transcript.exitStatus, 1);
    EXPECT_TRUE(std::regex_search(transcript.text,
        std::regex("\\.\\.\\.dem neuesten Software-Shocker aus unserem Hause!\n\nBitte raten Sie die Zahl: \n"
                   "Input past end of file in line 1 of module MOLVEN   at address [0-9A-F]{4}:[0-9A-F]{4}\n$")));
}

TEST(StreamHostTest, CtrlCInTheStreamBreaksWithoutWaitingForAKey)
{
    const Transcript transcript = play("12\x03" "34\r\n");
    EXPECT_EQ(transcript.exitStatus, 0);
    EXPECT_TRUE(transcript.text.ends_with("Bitte raten Sie die Zahl: 12*Break*\n")) << transcript.text;
    EXPECT_EQ(transcript.text.find("Hit any key"), std::string::npos);
}

// Every byte value in the stream (but the break's Ctrl+C), in lines of every length up to a
// full line and beyond: the game goes on, and what it writes is text without control bytes.
TEST(StreamHostTest, EveryByteValueInTheStreamIsSafe)
{
    std::string input;
    for (int value = 0; value < 256; ++value) {
        if (value != 3 && value != '\r')
            input += static_cast<char>(value);
        if (value % 37 == 36)
            input += '\r';
    }
    input += "\r";
    for (int value = 255; value >= 0; --value)
        if (value != 3 && value != '\r')
            input += static_cast<char>(value);
    input += "\r2\r";
    const Transcript transcript = play(input);
    // The clock is fixed, so the game is the same every run: the stream ends before the game
    // does, in the middle of a round.
    EXPECT_EQ(transcript.exitStatus, 1);
    EXPECT_NE(transcript.text.find("Input past end of file"), std::string::npos);
    EXPECT_FALSE(hasControlBytes(transcript.text));
    EXPECT_GE(count(transcript.text, "Redo from start\n"), 5u);
}

} // namespace
