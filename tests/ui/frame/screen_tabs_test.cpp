/*
 * Draws the tab row for a running game and clicks the last tab through the real dispatcher, to
 * show that the drawn places and the clickable places agree. The screen is opened before the
 * frame's regions begin, since regions made for another screen would be refused.
 */
#include <gtest/gtest.h>

#include "app/primitives/ui_frame_state.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "ui/frame/click_dispatch.h"
#include "ui/frame/menu_space.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/front_end.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::NoApplication;

class ScreenTabs : public testing::GlTest {};

TEST_F(ScreenTabs, SevenTabsUnderTheTitleSwitchScreens) {
    FrontEndState state;
    state.runningGame = testing::MakeFlatSession();
    state.mode = AppMode::InGameScreen;
    OpenScreen(state, ScreenId::Inn);

    BeginFrameRegions(state);
    BeginMenuSpace();
    DrawScreenTabs(state);
    const auto& regions = TheUiFrameState().menuHitRegions;
    ASSERT_EQ(regions.size(), 7u);
    // The last tab starts at 913 menu units, 143 after the one before it.
    EXPECT_FLOAT_EQ(regions.back().x, 913.0f * kMenuScaleX);
    EXPECT_FLOAT_EQ(regions.back().y, (88.0f - 17.0f) * kMenuScaleY);
    // Tabs are 143 apart and 137 wide, so a gap of 6 menu units separates neighbours.
    EXPECT_FLOAT_EQ(regions.front().width, 137.0f * kMenuScaleX);

    // "Quests" in a 1280 x 720 window: the character menu's current quests.
    const auto& quests = regions.back();
    // The centre is doubled from UI units to window pixels. It is worked out before the click,
    // which empties the list that quests refers into.
    const int32_t px = static_cast<int32_t>((quests.x + quests.width / 2.0f) * 2.0f);
    const int32_t py = static_cast<int32_t>((quests.y + quests.height / 2.0f) * 2.0f);
    EXPECT_TRUE(DispatchUiClick(NoApplication(), state, px, py, 1280, 720, true));
    EXPECT_TRUE(IsCharacterMenuOpen(state));
    EXPECT_EQ(state.characterMenu.page, kCharacterMenuWorldMap);
    EXPECT_EQ(state.characterMenu.subPage[kCharacterMenuWorldMap], 3);
}

}  // namespace
}  // namespace vantrel
