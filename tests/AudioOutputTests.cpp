#include "host/shared/AudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using host::SoundChoice;

// One row of the table. The name also becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct ChoiceCase {
    const char* name;
    host::SoundSettings settings;
    SoundChoice expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// structure.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

const char* const ssh = "192.0.2.1 50022 192.0.2.2 22";

class SoundChoiceTest : public testing::TestWithParam<ChoiceCase> { };

TEST_P(SoundChoiceTest, FollowsTheSessionAndThePlayersWish)
{
    EXPECT_EQ(host::chooseSound(GetParam().settings), GetParam().expected);
}

// Over SSH a forwarded server, the wish "on" or a named driver each bring the sound back. "off"
// wins even over a forwarded server, while an unknown wish such as "loud" changes nothing.
INSTANTIATE_TEST_SUITE_P(Sessions, SoundChoiceTest,
    testing::Values(ChoiceCase { "local", {}, SoundChoice::Play },
        ChoiceCase { "ssh", { ssh, nullptr, nullptr, nullptr }, SoundChoice::RemoteSession },
        ChoiceCase { "sshEmptyPulseServer", { ssh, "", nullptr, nullptr }, SoundChoice::RemoteSession },
        ChoiceCase { "sshForwardedServer", { ssh, "unix:/tmp/pulse-forwarded", nullptr, nullptr }, SoundChoice::Play },
        ChoiceCase { "sshAskedOn", { ssh, nullptr, "on", nullptr }, SoundChoice::Play },
        ChoiceCase { "sshUnknownWish", { ssh, nullptr, "loud", nullptr }, SoundChoice::RemoteSession },
        ChoiceCase { "sshDriverNamed", { ssh, nullptr, nullptr, "pulseaudio" }, SoundChoice::Play },
        ChoiceCase { "emptySshConnection", { "", nullptr, nullptr, nullptr }, SoundChoice::Play },
        ChoiceCase { "localOff", { nullptr, nullptr, "off", nullptr }, SoundChoice::Off },
        ChoiceCase { "sshForwardedButOff", { ssh, "unix:/tmp/pulse-forwarded", "off", nullptr }, SoundChoice::Off }),
    [](const testing::TestParamInfo<ChoiceCase>& param) { return std::string(param.param.name); });

// Silent over SSH, with a notice that says how to hear the game; silent when asked to be, with
// nothing to say. Neither opens the device.
TEST(AudioOutput, SaysHowToHearARemoteSessionAndNothingWhenTurnedOff)
{
    host::AudioOutput remote = host::AudioOutput::open({ ssh, nullptr, nullptr, nullptr });
    // Only the words a player needs are looked for, so the rest of the notice can be reworded
    // freely.
    EXPECT_NE(remote.notice().find("SSH"), std::string::npos);
    EXPECT_NE(remote.notice().find("PULSE_SERVER"), std::string::npos);
    EXPECT_NE(remote.notice().find("MOLVENTARIK_SOUND=on"), std::string::npos);
    EXPECT_FALSE(remote.sink().stillPlaying());

    host::AudioOutput off = host::AudioOutput::open({ nullptr, nullptr, "off", nullptr });
    EXPECT_EQ(off.notice(), "");
}

// A device that cannot be had: the game is silent, and the notice says so, once.
TEST(AudioOutput, SaysOnceThatThereWasNoDevice)
{
    // The driver is pointed at a socket path that should not exist, so that opening fails even
    // where sound works.
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", "unix:/nonexistent/molventarik/native", 1);
    host::AudioOutput output = host::AudioOutput::open();
    EXPECT_NE(output.notice().find("no audio device could be opened"), std::string::npos);
    // A sound is handed over first, so that the answer below shows the silent sink does not hold
    // it as playing.
    output.sink().beginRun(0);
    output.sink().append({ 0, 10, 1000 });
    EXPECT_FALSE(output.sink().stillPlaying());
    testing::internal::CaptureStderr();
    output.tellWhySilent();
    output.tellWhySilent();
    const std::string told = testing::internal::GetCapturedStderr();
    // Position 0 means the message opens the output. The next search starts at 1, past that first
    // prefix, so it would find the message of a second telling.
    EXPECT_EQ(told.find("molventarik: the game was silent"), 0u);
    EXPECT_EQ(told.find("molventarik:", 1), std::string::npos);
}

// Every line of a notice fits an 80-column terminal, whatever the cause it names.
void expectLinesWithinEightyColumns(const std::string& notice)
{
    std::size_t start = 0;
    while (start < notice.size()) {
        const std::size_t end = notice.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the notice does not end its last line";
        EXPECT_LE(end - start, 80u) << notice.substr(start, end - start);
        start = end + 1;
    }
}

// With the ALSA driver to fall back to, SDL's error would be ALSA's ("Connection refused" from
// its PulseAudio plugin); the notice names the server the player named, and what it said.
TEST(AudioOutput, NamesTheSoundServersOwnErrorInLinesOfEightyColumns)
{
    const std::string server = "unix:/nonexistent/molventarik/a/folder/long/enough/to/fill/a/line/native";
    unsetenv("SDL_AUDIODRIVER");
    setenv("PULSE_SERVER", server.c_str(), 1);
    const host::AudioOutput output = host::AudioOutput::open();
    unsetenv("PULSE_SERVER");
    std::string unwrapped = output.notice();
    for (std::size_t at; (at = unwrapped.find("\n  ")) != std::string::npos;)
        unwrapped.replace(at, 3, " ");
    EXPECT_NE(unwrapped.find("the sound server " + server + " in PULSE_SERVER: Connection refused"), std::string::npos)
        << output.notice();
    expectLinesWithinEightyColumns(output.notice());
    expectLinesWithinEightyColumns(host::AudioOutput::open({ ssh, nullptr, nullptr, nullptr }).notice());
}

} // namespace
