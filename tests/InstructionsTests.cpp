#include "tests/support/GameTestSupport.h"

namespace {

TEST_F(GameTest, InstructionsPage)
{
    dismissScreen();
    test.run([&] {
        test.console.clearScreen();
        test.console.setScreenMode(8);
        game.showInstructions();
    });
    EXPECT_TRUE(matchesGolden(test.screen(), "instructions"));
    EXPECT_EQ(test.screen().cursor(), (console::TextPosition { 22, 1 }));
    EXPECT_TRUE(test.runtime.typeAhead().empty());
}

} // namespace
