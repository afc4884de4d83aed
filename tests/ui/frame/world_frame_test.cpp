#include "ui/frame/world_frame.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/png_image.h"
#include "render/resources/gl_presentation_functions.h"
#include "render/scene/first_person_view.h"

#include "tests/support/gl_test_window.h"
#include "tests/support/session_fixture.h"
#include "ui/hud/hud.h"

namespace vantrel {
namespace {

TEST(WorldFrameFacts, TheFirstPersonViewReadsTheBodyAndTheTorch) {
    auto session = testing::MakeFlatSession();
    EXPECT_FALSE(FirstPersonFactsOf(*session).hasBody);
    session->playerId = CreatePlayerEntity(session->world);
    FirstPersonFacts facts = FirstPersonFactsOf(*session);
    EXPECT_EQ(facts.session, session.get());
    EXPECT_TRUE(facts.hasBody);
    EXPECT_FALSE(facts.offHandTorch);
    EXPECT_EQ(facts.interiorKind, 0);

    std::string error;
    ASSERT_TRUE(session->GiveItem("torch", 1, error)) << error;
    for (const InventoryEntry& entry : session->inventory.List()) ASSERT_TRUE(session->EquipFromSlot(entry.slot));
    facts = FirstPersonFactsOf(*session);
    EXPECT_TRUE(facts.offHandTorch);
    EXPECT_FALSE(facts.mainHandTorch);
    session->weaponDrawn = true;
    EXPECT_TRUE(TheFirstPersonView().TorchLightActive(FirstPersonFactsOf(*session)));
}

class WorldFrameDrawing : public testing::GlTest {};

// The whole play picture of a session without terrain: the scene and the
// HUD over it, without a GL error.
TEST_F(WorldFrameDrawing, APlayFrameDrawsWithoutErrors) {
    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    HudState hud;
    while (glGetError() != GL_NO_ERROR) {
    }
    DrawRunningWorld(*session, true, WorldFrameResources{});
    DrawHud(*session, hud, 1.0);
    // Riding adds the gait line; a gait out of range is clamped, not indexed.
    session->horse.mounted = true;
    session->horseRiding.gait = 9;
    DrawHud(*session, hud, 1.1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(hud.sessionSerial, session->serial);
    // A later session is told apart by its serial, even at the same address.
    const uint64_t first = session->serial;
    session.reset();
    session = testing::MakeFlatSession();
    EXPECT_GT(session->serial, first);
}

// The bottom bar is shown from a texture while nothing on it changes: the
// same pixels as the bar drawn in place (the first frame, whose bars have no
// history yet, draws it so), and drawn anew when a value on it changes.
TEST_F(WorldFrameDrawing, TheBottomBarFromItsTextureIsTheBarDrawnInPlace) {
    LoadPresentationEntryPoints();
    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    HudState hud;
    const auto bar = [&](double now) {
        glClearColor(0.3f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawHud(*session, hud, now);
        std::vector<uint8_t> rows(640 * 64 * 4);
        glReadPixels(0, 0, 640, 64, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());  // rows count from the bottom
        return rows;
    };
    const std::vector<uint8_t> inPlace = bar(1.0);
    EXPECT_EQ(bar(2.0), inPlace);
    session->vitals.maxMana += 7;  // a new maximum: no loss to flash
    const std::vector<uint8_t> changed = bar(3.0);
    EXPECT_NE(changed, inPlace);
    EXPECT_EQ(bar(4.0), changed);
    // The texture shown is a copy: sampling the framebuffer's own texture
    // made each frame wait for the software rasteriser.
    EXPECT_NE(hud.barTexture, 0u);
    EXPECT_NE(hud.barTexture, hud.barTarget);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Riding, the horse's head covers the middle of the lower screen; on foot
// the scene's clear colour shows there.
TEST_F(WorldFrameDrawing, RidingDrawsTheHorsesHead) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "world_frame_horse";
    std::filesystem::create_directories(folder / "horse");
    RgbaImage head{640, 360, std::vector<uint8_t>(640 * 360 * 4, 255)};  // opaque white
    ASSERT_TRUE(WritePngFile(folder / "horse" / "first_person.png", head));
    FirstPersonView& view = TheFirstPersonView();
    view.ReleaseTextures();
    view.SetAssetRoot(folder);

    auto session = testing::MakeFlatSession();
    session->playerId = CreatePlayerEntity(session->world);
    const auto centreBelow = [&] {
        DrawRunningWorld(*session, false, WorldFrameResources{});
        uint8_t pixel[4] = {};
        glReadPixels(320, 40, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // rows count from the bottom
        return static_cast<int>(pixel[0]);
    };
    EXPECT_LT(centreBelow(), 40);
    session->horse.mounted = true;
    EXPECT_GT(centreBelow(), 80);  // white, in the light of where the rider is
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    view.ReleaseTextures();
    view.SetAssetRoot({});
}

}  // namespace
}  // namespace vantrel
