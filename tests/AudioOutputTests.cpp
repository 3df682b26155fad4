/*
 * Checks when the game plays sound and what it says when it stays silent. A table of session
 * settings drives one parameterised test of the choice; the other tests open an output and look at
 * its notice, its sink and what it writes to standard error.
 */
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

} // namespace
