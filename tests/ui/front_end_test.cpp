#include "ui/screens/front_end.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

constexpr int kUp = 0, kDown = 1, kConfirm = 2, kBack = 3, kTab = 4;

TEST(FrontEnd, TitleRowsWrapAndBackDoesNothing) {
    FrontEndState state;
    const std::vector<MenuOption> rows = BuildMenuOptions(state);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].label, "NEW GAME");
    EXPECT_EQ(rows[3].label, "CREDITS");
    HandleFrontEndCommand(state, kUp);
    EXPECT_EQ(state.selection, 3);
    HandleFrontEndCommand(state, kDown);
    EXPECT_EQ(state.selection, 0);
    HandleFrontEndCommand(state, kBack);
    EXPECT_EQ(state.screen, ScreenId::Title);
    EXPECT_EQ(ScreenTitle(state.screen), "Vantrel: Embermoor");
}

TEST(FrontEnd, DownThreeTimesAndConfirmOpensCreditsAndEachLeavingKeyReturns) {
    for (int leave : {kBack, kConfirm, kTab}) {
        FrontEndState state;
        for (int i = 0; i < 3; ++i) HandleFrontEndCommand(state, kDown);
        HandleFrontEndCommand(state, kConfirm);
        ASSERT_EQ(state.screen, ScreenId::Credits);
        EXPECT_EQ(state.selection, 0);
        HandleFrontEndCommand(state, kDown);  // does nothing on the credits
        EXPECT_EQ(state.screen, ScreenId::Credits);
        HandleFrontEndCommand(state, leave);
        EXPECT_EQ(state.screen, ScreenId::Title) << leave;
    }
}

TEST(FrontEnd, QuitRowRequestsQuit) {
    FrontEndState state;
    state.selection = 2;
    HandleFrontEndCommand(state, kConfirm);
    EXPECT_TRUE(state.quitRequested);
}

}  // namespace
}  // namespace vantrel
