/*
 * Presses and hovers are sent through DispatchUiClick to rectangles held in the shared UI frame
 * state, and the tests look at which action ran, what is left of the list and what was returned.
 * The fixture opens a frame for its own state first, then each test adds regions and presses. That
 * order matters, because a press is refused once the screen differs from the one the regions were
 * made for. The last test checks the reset of the shared input state by itself.
 */
#include "ui/frame/click_dispatch.h"

#include <gtest/gtest.h>

#include "app/primitives/ui_frame_state.h"
#include "ui/frame/menu_space.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::NoApplication;

class ClickDispatch : public ::testing::Test {
protected:
    // The region list and the pointer outlive a test, so both are put back here. The pointer
    // starts at -1, its value for a place off the picture.
    void SetUp() override {
        BeginFrameRegions(state_);
        TheUiFrameState().pointerX = -1.0f;
        TheUiFrameState().pointerY = -1.0f;
    }
    void Add(float x, float y, float w, float h, std::string name) {
        TheUiFrameState().menuHitRegions.push_back(
            {x, y, w, h, [this, name](Application&) { clicked_ += name; },
             [this, name](Application&) { hovered_ += name; }});
    }
    // A 1280 x 720 window shows the picture at twice its size.
    bool Press(float ux, float uy, bool click = true) {
        // The cast drops fractions of a window pixel, so positions are exact to half a unit: 29.5
        // becomes pixel 59, which is 29.5 again after halving.
        return DispatchUiClick(NoApplication(), state_, static_cast<int32_t>(ux * 2), static_cast<int32_t>(uy * 2),
                               1280, 720, click);
    }

    FrontEndState state_;
    std::string clicked_;
    std::string hovered_;
};

TEST_F(ClickDispatch, LaterRegionWinsAndAClickClearsTheList) {
    Add(0, 0, 100, 100, "a");
    Add(50, 50, 100, 100, "b");
    // The point (60, 60) lies in both squares, since a spans 0 to 100 and b 50 to 150. A hover
    // must leave the list alone, or the click below would find nothing.
    EXPECT_TRUE(Press(60, 60, false));
    EXPECT_EQ(hovered_, "b");
    EXPECT_EQ(TheUiFrameState().pointerX, 60.0f);
    EXPECT_TRUE(Press(60, 60));
    EXPECT_EQ(clicked_, "b");
    EXPECT_TRUE(TheUiFrameState().menuHitRegions.empty());
    EXPECT_TRUE(Press(10, 10));  // a second press in the same frame finds nothing
    EXPECT_EQ(clicked_, "b");
}

TEST_F(ClickDispatch, EdgesAreOutsideAndAMissKeepsTheList) {
    Add(10, 10, 20, 20, "a");
    // The right edge is 10 + 20 = 30 and belongs to the outside, while 29.5 is still inside.
    EXPECT_TRUE(Press(30, 15));
    EXPECT_EQ(clicked_, "");
    EXPECT_EQ(TheUiFrameState().menuHitRegions.size(), 1u);
    EXPECT_TRUE(Press(29.5f, 29.5f));
    EXPECT_EQ(clicked_, "a");
}

TEST_F(ClickDispatch, StaleRegionsPlayAndLoadingAreRefused) {
    Add(0, 0, 640, 360, "a");
    OpenScreen(state_, ScreenId::Credits);  // changed by a key before the next frame
    EXPECT_TRUE(Press(5, 5));
    EXPECT_EQ(clicked_, "");
    state_.mode = AppMode::Playing;
    EXPECT_FALSE(Press(5, 5));
    state_.mode = AppMode::Loading;
    EXPECT_FALSE(Press(5, 5));
}

TEST_F(ClickDispatch, ThePointerOffThePictureIsMinusOne) {
    Add(0, 0, 640, 360, "a");
    // A picture 1280 wide is 720 high, which leaves 280 of the 1000 rows to the bars; row 100 is
    // in the upper one.
    EXPECT_TRUE(DispatchUiClick(NoApplication(), state_, 10, 100, 1280, 1000, true));  // bar above the picture
    EXPECT_EQ(TheUiFrameState().pointerX, -1.0f);
    EXPECT_EQ(TheUiFrameState().pointerY, -1.0f);
    EXPECT_EQ(clicked_, "");
}

TEST_F(ClickDispatch, MenuRegionsStartSeventeenUnitsAboveTheBaseline) {
    AddMenuHitRegion(1000.0f, 617.0f, 100.0f, 70.0f, {}, {});
    // This refers into the list itself, so it is read before the press that empties the list.
    const MenuHitRegion& region = TheUiFrameState().menuHitRegions.back();
    EXPECT_FLOAT_EQ(region.x, 1000.0f * kMenuScaleX);
    EXPECT_FLOAT_EQ(region.y, 600.0f * kMenuScaleY);
    EXPECT_FLOAT_EQ(region.width, 100.0f * kMenuScaleX);
    EXPECT_FLOAT_EQ(region.height, 70.0f * kMenuScaleY);
    // A press on a region without a click action still ends the frame's regions.
    EXPECT_TRUE(Press(620.0f, 320.0f));
    EXPECT_TRUE(TheUiFrameState().menuHitRegions.empty());
}

TEST_F(ClickDispatch, ARowRegionSelectsOnHoverAndConfirmsOnClick) {
    AddMenuRowRegion(state_, 100, 100, 200, 3, -1);
    // Menu y 90 is above the baseline of 100 and still hits, because the region begins above the
    // text.
    EXPECT_TRUE(Press(100 * kMenuScaleX + 1, 90 * kMenuScaleY, false));
    EXPECT_EQ(state_.selection, 3u);
    EXPECT_EQ(state_.screen, ScreenId::Title);
    EXPECT_TRUE(Press(100 * kMenuScaleX + 1, 90 * kMenuScaleY));
    EXPECT_EQ(state_.screen, ScreenId::Credits);  // row 3 of the title confirmed
}

TEST(InputState, ResetWithoutAGameClearsKeysAndLeavesMouseLookOff) {
    FrontEndState state;
    TheInputState().heldKeys['W'] = 1;
    ResetInputState(state);
    EXPECT_EQ(TheInputState().heldKeys['W'], 0);
    EXPECT_FALSE(TheInputState().mouseLookActive);
    EXPECT_EQ(TheInputState().activeWorld, nullptr);
}

}  // namespace
}  // namespace vantrel
