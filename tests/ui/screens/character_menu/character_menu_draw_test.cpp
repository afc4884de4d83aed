#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/primitives/ui_frame_state.h"
#include "render/resources/render_resources.h"
#include "session/game_session.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "ui/frame/click_dispatch.h"
#include "ui/hud/hud.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/screens/character_menu/character_sheet.h"
#include "ui/screens/front_end.h"
#include "tests/ui/ui_test_support.h"

namespace vantrel {
namespace {

using testing::NoApplication;

// The colour at a UI point of the 640 x 360 picture drawn into the window's
// lower left corner.
std::array<float, 3> PixelAt(int x, int y) {
    std::array<float, 3> rgb{};
    glReadPixels(x, 359 - y, 1, 1, GL_RGB, GL_FLOAT, rgb.data());
    return rgb;
}

class CharacterMenuDrawing : public testing::GlTest {
protected:
    void SetUp() override {
        testing::GlTest::SetUp();
        if (IsSkipped()) return;
        state_.runningGame = testing::MakeFlatSession();
        GameSession& game = *state_.runningGame;
        game.playerId = CreatePlayerEntity(game.world);
        std::string error;
        ASSERT_TRUE(game.GiveItem("iron_sword", 1, error)) << error;
        ASSERT_TRUE(game.GiveItem("bread", 2, error)) << error;
        state_.mode = AppMode::Playing;
        HandleMenuCommand(state_, MenuCommand::Tab);
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        TheRenderResources().SetFoliageList(3, {});
        testing::GlTest::TearDown();
    }
    // One frame as the application draws it, with the regions it registers.
    void Frame() {
        BeginFrameRegions(state_);
        DrawCharacterMenu(state_);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // A click at a UI point of a 1280 x 720 window.
    void Click(float x, float y) {
        DispatchUiClick(NoApplication(), state_, static_cast<int32_t>(x * 2), static_cast<int32_t>(y * 2), 1280, 720,
                        true);
    }

    FrontEndState state_;
};

TEST_F(CharacterMenuDrawing, EveryPageAndSubPageDraws) {
    for (int32_t page = 0; page < 4; ++page) {
        OpenCharacterMenu(state_, page);
        for (int32_t sub = 0; sub < 5; ++sub) {
            SetCharacterMenuSubpage(state_, sub);
            Frame();
            EXPECT_FALSE(TheUiFrameState().menuHitRegions.empty()) << page << "/" << sub;
        }
    }
    SwitchToScreenTab(state_, ScreenId::Equipment);
    Frame();
    // The sheet panel, with and without a game.
    DrawCharacterSheet(state_.runningGame->profile, state_.runningGame.get());
    DrawCharacterSheet(CharacterProfile{}, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(CharacterMenuDrawing, ButtonsTabsAndTheBottomBarActThroughTheirRegions) {
    Frame();
    Click(320, 283);  // the third sub-page tab: Apparel
    EXPECT_EQ(state_.characterMenu.subPage[1], 2);
    Frame();
    Click(36, 305);  // the bar's "Magic" tab
    EXPECT_EQ(state_.screen, ScreenId::Spellbook);
    Frame();
    Click(300, 330);  // the compass opens the travel map
    EXPECT_EQ(state_.screen, ScreenId::WorldMap);
    EXPECT_EQ(state_.characterMenu.subPage[3], 1);
    Frame();
    Click(180, 340);  // the bars open Stats
    EXPECT_EQ(state_.screen, ScreenId::CharacterSheet);
    Frame();
    Click(540, 210);  // the preview's equipment button
    EXPECT_EQ(state_.screen, ScreenId::Inventory);
    EXPECT_TRUE(state_.characterMenu.equipmentView);
    Frame();
    Click(590, 15);  // Close leaves the equipment view first
    EXPECT_FALSE(state_.characterMenu.equipmentView);
    Frame();
    Click(590, 15);
    EXPECT_EQ(state_.mode, AppMode::Playing);
}

TEST_F(CharacterMenuDrawing, TheMessageBoxLeavesOnlyItsOwnButtons) {
    Frame();
    Click(527, 15);  // "?"
    ASSERT_TRUE(state_.characterMenu.messageOpen);
    Frame();
    EXPECT_EQ(TheUiFrameState().menuHitRegions.size(), 1u);  // OK alone: the help fits without scrolling
    Click(60, 50);  // where a list row was: nothing
    EXPECT_TRUE(state_.characterMenu.messageOpen);
    Frame();
    Click(320, 230);  // OK
    EXPECT_FALSE(state_.characterMenu.messageOpen);
}

// The preview's backdrop shows the far trees that exist: with one loaded,
// the left one is drawn and the right place keeps the sky.
TEST_F(CharacterMenuDrawing, ThePreviewDrawsOnlyTheFarTreesThatExist) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char red[4] = {255, 0, 0, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    TheRenderResources().SetFoliageList(3, {texture});
    Frame();
    const std::array<float, 3> left = PixelAt(470, 100);
    EXPECT_GT(left[0], 0.9f);
    EXPECT_LT(left[1], 0.1f);
    const std::array<float, 3> right = PixelAt(606, 100);
    EXPECT_NEAR(right[0], 0.10f, 0.01f);
    EXPECT_NEAR(right[2], 0.16f, 0.01f);
    glDeleteTextures(1, &texture);
}

// A hit from 80 to 50 of 100 health lights the lost share of the bar, then
// fades back to the empty bar's colour.
TEST_F(CharacterMenuDrawing, TheHudBarFlashesAfterAHealthLoss) {
    GameSession& game = *state_.runningGame;
    game.vitals.maxHealth = 100;
    game.vitals.health = 80;
    HudState hud;
    DrawHud(game, hud, 10.0);
    game.vitals.health = 50;
    DrawHud(game, hud, 10.05);
    // Columns of the bar from x 148, 87 wide; 0.65 of it is x 204. Row 325.
    std::array<float, 3> lost = PixelAt(204, 325);
    EXPECT_GT(lost[0], 0.95f);
    EXPECT_GT(lost[1], 0.95f);
    const std::array<float, 3> kept = PixelAt(170, 325);
    EXPECT_NEAR(kept[0], 0.52f, 0.01f);
    DrawHud(game, hud, 10.6);
    lost = PixelAt(204, 325);
    EXPECT_NEAR(lost[0], 0.10f, 0.01f);
    EXPECT_NEAR(lost[1], 0.12f, 0.01f);
}

}  // namespace
}  // namespace vantrel
