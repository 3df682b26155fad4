#include "tests/support/TestConsole.h"

#include "console/MusicMacro.h"
#include "console/SoundSequence.h"
#include "game/Game.h"
#include "tests/support/CaseNames.h"

#include <optional>
#include <ostream>

using console::ErrorKind;
using console::Sound;
using console::timeOfTick;

namespace {

using game::titleMelody;

// Covers just the letters expected in the title melody; another letter gives -1, which is no
// period in the table below, so it shows as a mismatch at that note.
std::int32_t periodOfLetter(char letter)
{
    switch (letter) {
    case 'c':
        return 1139;
    case 'd':
        return 1015;
    case 'e':
        return 904;
    case 'g':
        return 760;
    }
    return -1;
}

struct PlayTest : ::testing::Test {
    TestConsole test;
    // Initialised from test, so it must stay declared after it.
    console::Console& console = test.console;

    // What the macro plays, as a run of its own.
    std::vector<Sound> played(const std::string& macro)
    {
        const std::size_t before = test.host.sink.sounds.size();
        console.play(macro);
        // play may return up to a tick before its last silence ends; two more ticks put the clock
        // past it, so the next macro starts a new run at tick 0 and the lists stay comparable.
        test.host.advance(timeOfTick(2));
        std::vector<Sound> sounds;
        for (std::size_t i = before; i < test.host.sink.sounds.size(); ++i)
            sounds.push_back(test.host.sink.sounds[i].sound);
        return sounds;
    }
};

TEST_F(PlayTest, TitleMelodyIsTwentyEightNotesOfToneAndSilenceInOneGaplessRun)
{
    std::string melody;
    melody = std::string(titleMelody);
    console.play("X" + console.stringRef(melody));

    const auto& recorded = test.host.sink.sounds;
    ASSERT_EQ(recorded.size(), 56u);
    EXPECT_EQ(test.host.sink.runs, 1);
    std::int64_t tick = 0;
    for (std::size_t note = 0; note < 28; ++note) {
        // Tone 262 and silence 37 make 299 ticks a note: note 1 starts at 299, note 27 at 8073,
        // and the run ends at 28 * 299 = 8372.
        EXPECT_EQ(recorded[2 * note].sound, (Sound { tick, 262, periodOfLetter(titleMelody[note]) })) << "note " << note;
        EXPECT_EQ(recorded[2 * note + 1].sound, (Sound { tick + 262, 37, 0 })) << "note " << note;
        tick += 299;
    }
    EXPECT_EQ(tick, 8372);
    // play returns at the end of the last silence, at most one tick early.
    EXPECT_GE(test.host.now(), timeOfTick(8371));
    EXPECT_LT(test.host.now(), timeOfTick(8372));
}

TEST_F(PlayTest, LowerCaseNotesAndCommandsPlayExactlyAsCapitals)
{
    const std::string lower = "cdefgab";
    const std::string upper = "CDEFGAB";
    const std::vector<Sound> expected = played(upper);
    // Seven notes give 14 sounds; without this check two empty lists would compare equal.
    ASSERT_EQ(expected.size(), 14u);
    EXPECT_EQ(played(lower), expected);
    EXPECT_EQ(played("x" + console.stringRef(lower)), expected);
    EXPECT_EQ(played("X" + console.stringRef(upper)), expected);
    EXPECT_EQ(played(" c d\te f  g a b\t"), expected);
}

TEST_F(PlayTest, ReferencedStringsRunWhereTheyStandAndReadingResumesAfterThem)
{
    const std::string inner = "e";
    // The references nest: c, then d from outer, e from inner, g from outer again, and a from the
    // macro itself. A lost reading position would drop g or a.
    const std::string outer = "d X" + console.stringRef(inner) + " g";
    EXPECT_EQ(played("cX" + console.stringRef(outer) + "a"), played("cdega"));
}

TEST_F(PlayTest, TheVariableIsReadWhenXRuns)
{
    std::string melody = "c";
    const std::string macro = "X" + console.stringRef(melody);
    // Changed after the macro was built: the reference stands for the variable, not for the c it
    // held then.
    melody = "gg";
    EXPECT_EQ(played(macro), played("gg"));
}

TEST_F(PlayTest, AMacroWithoutNotesReturnsAtOnce)
{
    const std::string empty;
    console.tone(440, 10.0f);
    console.play("X" + console.stringRef(empty));
    // The earlier tone is the one sound in the sink, and the clock has not moved, so play did not
    // wait for that tone to end.
    EXPECT_EQ(test.host.now(), 0);
    EXPECT_EQ(test.host.sink.sounds.size(), 1u);
}

struct NoteCase {
    char letter;
    int pitch;
    std::int32_t period;
};

void PrintTo(const NoteCase& c, std::ostream* os)
{
    *os << c.letter;
}

struct NotePitchTest : PlayTest, ::testing::WithParamInterface<NoteCase> { };

TEST_P(NotePitchTest, InTheDefaultOctave)
{
    const NoteCase& c = GetParam();
    EXPECT_EQ(console::notePitch(static_cast<char>(c.letter - 'a' + 'A'), 4), c.pitch);
    const std::vector<Sound> sounds = played(std::string(1, c.letter));
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], (Sound { 0, 262, c.period }));
}

INSTANTIATE_TEST_SUITE_P(Notes, NotePitchTest,
    ::testing::Values(
        NoteCase { 'c', 1047, 1139 },
        NoteCase { 'd', 1175, 1015 },
        NoteCase { 'e', 1319, 904 },
        NoteCase { 'f', 1397, 854 },
        NoteCase { 'g', 1568, 760 },
        NoteCase { 'a', 1760, 677 },
        NoteCase { 'b', 1976, 603 }),
    testsupport::CasePrinted());

struct BadMacroCase {
    const char* name;
    std::string macro;
    ErrorKind error;
};

void PrintTo(const BadMacroCase& c, std::ostream* os)
{
    *os << c.name;
}

struct BadMacroTest : PlayTest, ::testing::WithParamInterface<BadMacroCase> { };

TEST_P(BadMacroTest, StopsTheProgramWithItsError)
{
    const BadMacroCase& c = GetParam();
    EXPECT_EQ(failureOf(test, [&] { console.play(c.macro); }), c.error);
}

// The explicit lengths keep the zero bytes. Without the 4, the string would end after X and only
// repeat the case without a reference.
INSTANTIATE_TEST_SUITE_P(Macros, BadMacroTest,
    ::testing::Values(
        BadMacroCase { "no command letter", "h", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "after a note", "cz", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "a digit", "1", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "a sign", "c#", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "X without a reference", "X", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "X with text", "Xc", ErrorKind::IllegalFunctionCall },
        BadMacroCase { "X with a reference to nothing", std::string("X\0\xff\xff", 4), ErrorKind::IllegalFunctionCall },
        BadMacroCase { "X with half a reference", std::string("X\0", 2), ErrorKind::IllegalFunctionCall },
        BadMacroCase { "a reference without X", std::string("\0\0\0", 3), ErrorKind::IllegalFunctionCall }),
    testsupport::CaseNamed());

TEST_F(PlayTest, XWithANumberIsATypeMismatch)
{
    const float number = 1;
    EXPECT_EQ(failureOf(test, [&] { console.play("X" + console.variables().numberRef(number)); }), ErrorKind::TypeMismatch);
}

TEST_F(PlayTest, AStringThatRefersToItselfEndsWithAnError)
{
    std::string loop;
    // The reference is taken before the assignment but names the variable, so the new text runs
    // itself until the limit on nested references ends it.
    loop = "X" + console.stringRef(loop);
    EXPECT_EQ(failureOf(test, [&] { console.play(loop); }), ErrorKind::IllegalFunctionCall);
}

TEST_F(PlayTest, TheErrorReportEndsTheProgramAndItsSound)
{
    test.host.setOutputRedirected(true);
    EXPECT_EQ(test.run([&] { console.play("cz"); }), 1);
    bool reported = false;
    for (int row = 1; row <= 25; ++row)
        reported = reported || test.row(row).find("Illegal function call") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(test.host.sink.stops, 1);
}

} // namespace
