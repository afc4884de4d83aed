#include "render/scene/first_person_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/world/world.h"
#include "platform/image/png_image.h"
#include "tests/support/gl_test_window.h"

namespace vantrel {
namespace {

FirstPersonFacts Walker(float x) {
    FirstPersonFacts f;
    static int session = 0;
    f.session = &session;
    f.hasBody = true;
    f.bodyPosition = WorldPosition{0, 0, x, 0.0f, 0.0f};
    return f;
}

// Walks at `speed` for `seconds` in 1/60 s frames; the largest bob seen in
// the last second.
float PeakBob(FirstPersonView& view, float speed, float seconds, int32_t actionState = 0) {
    float x = 0.0f, peak = 0.0f;
    const float dt = 1.0f / 60.0f;
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        x += speed * dt;
        if (x > 60.0f) x -= 120.0f;  // stays within the tile; a wrap is a jump and resets
        FirstPersonFacts f = Walker(x);
        f.actionState = actionState;
        view.Update(f, dt, true);
        if (i >= frames - 60) peak = std::max(peak, std::fabs(view.walkMotion.bob));
    }
    return peak;
}

TEST(FirstPersonView, WalkingBobsBy18MillimetresAtNormalSpeed) {
    // With the phase held at a crest the bob settles at its full amplitude:
    // "bob_strength" 0.018 at n = 4.2 / 4.2.
    FirstPersonMotion crest;
    crest.phase = 3.14159265358979 / 4.0;
    crest.smoothedSpeed = 4.2f;
    const FirstPersonMotionSettings still{true, 0.018f, 0.0f};
    for (int i = 0; i < 60; ++i) crest.Advance(0.1f, 4.2f, true, true, 1.0f, still);
    EXPECT_NEAR(crest.bob, 0.018f, 1e-6f);
    crest.Advance(0.1f, 4.2f, false, true, 1.0f, still);  // in mid-air it eases toward 0
    EXPECT_LT(crest.bob, 0.018f * 0.3f);

    // Walking, the eased bob follows the 3.4 Hz target below its amplitude;
    // blocking keeps 0.15 of it.
    FirstPersonView view;
    const float walking = PeakBob(view, 4.2f, 6.0f);
    EXPECT_GT(walking, 0.008f);
    EXPECT_LE(walking, 0.018f);
    FirstPersonView blocking;
    EXPECT_NEAR(PeakBob(blocking, 4.2f, 6.0f, 2), walking * 0.15f, 0.0005f);
    FirstPersonView standing;
    EXPECT_LT(PeakBob(standing, 0.0f, 3.0f), 1e-5f);
    EXPECT_EQ(standing.CrosshairY(10.0f, 5.0f), 180.0f);

    // The phase turns 1.7 x 2 pi per second at normal speed.
    FirstPersonMotion motion;
    motion.smoothedSpeed = 4.2f;
    const double before = motion.phase;
    motion.Advance(0.1f, 4.2f, true, true, 1.0f, FirstPersonMotionSettings{});
    EXPECT_NEAR(motion.phase - before, 1.7 * 0.1 * 2.0 * 3.14159265358979, 1e-6);
    // Running at 12: the target speed is capped at 8, the cadence factor at 1.6.
    FirstPersonMotion running;
    running.smoothedSpeed = 8.0f;
    running.Advance(0.5f, 12.0f, true, true, 1.0f, FirstPersonMotionSettings{});  // 0.5 s counts as 0.1
    EXPECT_NEAR(running.phase, 1.7 * 0.1 * 2.0 * 3.14159265358979 * 1.6, 1e-6);
}

TEST(FirstPersonView, AJumpOfThreeUnitsResetsInsteadOfSpiking) {
    FirstPersonView view;
    PeakBob(view, 4.2f, 2.0f);
    FirstPersonFacts far = Walker(30.0f);
    view.Update(far, 1.0f / 60.0f, true);
    EXPECT_EQ(view.walkMotion.smoothedSpeed, 0.0f);
}

TEST(FirstPersonView, ATorchLightsUntilTheHandsArePutAway) {
    FirstPersonView view;
    FirstPersonFacts f = Walker(0.0f);
    f.offHandTorch = true;
    f.weaponDrawn = true;
    view.Update(f, 1.0f / 60.0f, true);
    EXPECT_TRUE(view.TorchLightActive(f));
    f.actionState = 3;  // casting
    EXPECT_FALSE(view.TorchLightActive(f));
    f.actionState = 0;
    f.weaponDrawn = false;
    view.Update(f, 1.0f / 60.0f, true);
    EXPECT_TRUE(view.TorchLightActive(f));  // still lowering
    for (int i = 0; i < 60; ++i) view.Update(f, 1.0f / 60.0f, true);
    EXPECT_FALSE(view.TorchLightActive(f));
    f.mainHandTorch = true;
    f.weaponDrawn = true;
    f.health = 0;
    EXPECT_FALSE(view.TorchLightActive(f));
}

// Something the player can use: interactable, but not solid.
class Lever : public Entity {
public:
    Lever() : Entity(EntityType::Scenery) {}
    bool IsInteractable() const override { return true; }
};

// The crosshair corrects the bob by the angle under which the aimed point
// moves: the point is what the view ray meets, or a usable thing in reach.
TEST(FirstPersonView, TheCrosshairAimsAtWhatTheViewMeets) {
    World world;
    auto body = std::make_unique<Entity>(EntityType::PlayerBody);
    body->SetPosition(WorldPosition{0, 0, 0.0f, 1.0f, 0.0f});
    body->pitch = 5.0f;  // yaw 0: looking along -z, a little down
    const Entity* placed = body.get();
    world.AddEntity(std::move(body));
    const EntityID eye = placed->id;
    EXPECT_FLOAT_EQ(AimDistance(world, eye), 1000.0f);  // nothing in view

    auto wall = std::make_unique<Entity>(EntityType::Scenery);
    wall->SetPosition(WorldPosition{0, 0, 0.0f, 1.0f, -21.0f});
    wall->SetScale({10.0f, 10.0f, 2.0f});
    wall->SetCollidable(true);
    wall->solid = true;
    world.AddEntity(std::move(wall));
    const float toWall = AimDistance(world, eye);
    EXPECT_NEAR(toWall, 20.0f / std::cos(5.0f * 0.017453292f), 0.01f);

    FirstPersonView view;
    EXPECT_EQ(view.CrosshairY(world, eye), 180.0f);  // no bob, no correction
    view.walkMotion.bob = 0.018f;
    EXPECT_FLOAT_EQ(view.CrosshairY(world, eye), view.CrosshairY(5.0f, toWall));
    EXPECT_GT(std::fabs(view.CrosshairY(world, eye) - view.CrosshairY(5.0f, 1000.0f)), 0.01f);

    auto lever = std::make_unique<Lever>();
    lever->SetPosition(WorldPosition{0, 0, 0.0f, 0.9f, -2.0f});
    lever->SetScale({0.4f, 0.4f, 0.4f});
    lever->SetCollidable(true);
    world.AddEntity(std::move(lever));
    EXPECT_NEAR(AimDistance(world, eye), 1.8f, 0.05f);  // the lever's near face, in reach
}

TEST(FirstPersonView, TheHorseOverlayGrowsWhenLookingDown) {
    HorseOverlayFacts level;
    const OverlayRect flat = HorseOverlayRect(level);
    EXPECT_EQ(flat.width, 384);
    EXPECT_EQ(flat.height, 216);
    EXPECT_EQ(flat.x, 128);
    EXPECT_EQ(flat.y, 144);
    HorseOverlayFacts down;
    down.pitch = 30.0f;
    const OverlayRect big = HorseOverlayRect(down);
    EXPECT_NEAR(static_cast<float>(big.width) / 384.0f, 1.0f + 0.9f * std::tan(30.0f * 0.0174533f), 0.005f);
    EXPECT_EQ(big.width, 583);  // 1.5196 x 384, truncated
}

class HorseOverlayTest : public testing::GlTest {};

TEST_F(HorseOverlayTest, AMisSizedPictureFailsOnceAndRidingGoesOn) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantrel_horse_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "horse");
    RgbaImage wrong;
    wrong.width = 641;
    wrong.height = 360;
    wrong.pixels.assign(641 * 360 * 4, 200);
    ASSERT_TRUE(WritePngFile((folder / "horse" / "first_person.png").string(), wrong));
    EXPECT_THROW(LoadFixedSizePng(folder / "horse" / "first_person.png", 640, 360), std::runtime_error);

    FirstPersonView view;
    view.SetAssetRoot(folder);
    HorseOverlayFacts horse;
    horse.mounted = true;
    std::vector<std::string> lines;
    auto log = [&](const std::string& line) { lines.push_back(line); };
    for (int i = 0; i < 5; ++i) EXPECT_NO_THROW(view.DrawHorseOverlay(horse, {1, 1, 1}, log));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("FPS image missing/invalid dimensions: ", 0), 0u) << lines[0];
    view.ReleaseTextures();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vantrel
