// Every way the program ends reaches the host as one call, after the sound was stopped and the
// display given back: a host without C++ exceptions ends the program there.

#include "tests/support/TestConsole.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What the host saw when it was told to end the program.
struct EndedByTheHost {
    int exitStatus = -1;
    int soundStops = 0;
    bool displayRestored = false;
};

// Ends the program itself instead of unwinding to Console::run, as a host without exceptions
// does; the test catches what it throws in place of leaving the process.
class SelfEndingHost final : public testsupport::ScriptedHost {
public:
    [[noreturn]] void exitProgram(int exitStatus) override
    {
        ++calls;
        throw EndedByTheHost { exitStatus, sink.stops, displayRestored };
    }
    int calls = 0;
};

struct EndCase {
    const char* name;
    std::function<void(console::Console&, SelfEndingHost&)> program;
    int exitStatus;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramEndTest : public ::testing::TestWithParam<EndCase> { };

TEST_P(ProgramEndTest, ReachesTheHostOnceAfterTheSoundStopsAndTheDisplayIsBack)
{
    SelfEndingHost host;
    console::Runtime runtime(host);
    console::Console console(runtime);
    host.setOutputRedirected(true);
    EndedByTheHost ended;
    try {
        console.run([&] {
            console.setScreenMode(8);
            console.tone(440, 18.2f);
            GetParam().program(console, host);
        });
        ADD_FAILURE() << "Console::run returned";
    } catch (const EndedByTheHost& end) {
        ended = end;
    }
    EXPECT_EQ(ended.exitStatus, GetParam().exitStatus);
    EXPECT_EQ(ended.soundStops, 1);
    EXPECT_TRUE(ended.displayRestored);
    EXPECT_EQ(host.calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramEndTest,
    ::testing::Values(EndCase { "theProgramReturns", [](console::Console&, SelfEndingHost&) {}, 0 },
        EndCase { "endProgram", [](console::Console& c, SelfEndingHost&) { c.endProgram(); }, 0 },
        EndCase { "aRunTimeError", [](console::Console& c, SelfEndingHost&) { c.setColor(16); }, 1 },
        EndCase { "theBreak",
            [](console::Console& c, SelfEndingHost& h) {
                h.pressBreak();
                c.waitForKey();
                c.checkBreak();
            },
            0 },
        EndCase { "theWindowClosed",
            [](console::Console& c, SelfEndingHost& h) {
                h.requestEnd(3);
                c.waitForKey();
            },
            3 }),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ErrorReport, IsMadeWhereTheOperationFailsAndTheConsoleKeepsItsKind)
{
    TestConsole test;
    test.host.setOutputRedirected(true);
    EXPECT_EQ(test.run([&] {
        test.console.setScreenMode(8);
        test.console.locate(1, 81);
        test.console.printText("not reached");
    }),
        1);
    EXPECT_EQ(test.runtime.reportedError(), console::ErrorKind::IllegalFunctionCall);
    EXPECT_EQ(test.row(2), "Illegal function call in line 1 of module MOLVEN   at address 0000:0000");
    EXPECT_EQ(test.row(1), "");
}

// A host with a log of its own is handed the report as it stands on the screen, once.
TEST(ErrorReport, IsHandedToTheHostAsWritten)
{
    class LoggingHost final : public testsupport::ScriptedHost {
    public:
        void leaveMessage(std::string_view report) override { reports.emplace_back(report); }
        std::vector<std::string> reports;
    };
    LoggingHost host;
    host.setOutputRedirected(true);
    console::Runtime runtime(host);
    console::Console console(runtime);
    EXPECT_EQ(console.run([&] {
        console.setScreenMode(8);
        console.setColor(16);
    }),
        1);
    EXPECT_EQ(host.reports, std::vector<std::string> { "Illegal function call in line 1 of module MOLVEN   at address 0000:0000" });
}

} // namespace
