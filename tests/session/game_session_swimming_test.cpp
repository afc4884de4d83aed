/*
 * Runs one player through a whole swim on a generated world: floating, diving, braking, rising,
 * swimming forward and finally standing on dry land. The steps share one session and one body, so
 * each starts from the position, keys and velocity the last one left, and their order matters.
 * UpdateSwimming is called directly with a step of 0.05 seconds, except for the forward swim,
 * which goes through UpdatePlayerMovement to show that the full movement step hands over to
 * swimming.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/player/player_entity.h"
#include "core/tuning/tuning_registry.h"
#include "session/game_session.h"
#include "streaming/water/tile_water.h"
#include "tests/support/session_fixture.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

// One generated continent for all swimming checks (slow to build).
TEST(PlayerSwimming, SurfaceDiveBrakeAndSurfaceAgain) {
    auto session = testing::MakeFlatSession();
    session->macroWorld = std::make_unique<MacroWorld>(0x5EED0F3A11CE5EEDull, 5, false);
    const MacroWorld& macro = *session->macroWorld;
    // The lambda keeps a reference to the world, so the session's macroWorld must not be replaced
    // while groundHeight is in use.
    session->world.groundHeight = [&macro](const WorldPosition& p) { return macro.GroundHeight(p, nullptr); };
    session->playerId = CreatePlayerEntity(session->world);
    Entity& body = *session->world.FindEntity(session->playerId);
    const float eye = GameplayTuning(tuning_keys::kSwimEye);
    const float k = GameplayTuning(tuning_keys::kSwimHysteresis);

    // Open sea near the map's corner.
    WorldPosition sea;
    sea.tileX = -62;
    sea.tileZ = -62;
    const float ground = macro.GroundHeight(sea, nullptr);
    const WaterProbeResult water = WaterProbe(macro, sea, ground, false);
    ASSERT_TRUE(water.underwater);
    ASSERT_GT(water.depth, 3.0f);
    const float surface = water.surfaceHeight;

    // Floating: the eyes settle just above the surface.
    sea.localY = surface + 0.1f;
    body.SetPosition(sea);
    EXPECT_TRUE(session->IsSwimming());
    EXPECT_FALSE(session->IsInWater());
    EXPECT_TRUE(session->UpdateSwimming(0.05f, 0.0f, 0.0f));
    EXPECT_EQ(session->locomotion.swimMode, kSwimSurface);
    EXPECT_FLOAT_EQ(body.position.localY, surface + eye);

    // Shift dives; the head goes under.
    session->locomotion.descendHeld = true;
    EXPECT_TRUE(session->UpdateSwimming(0.05f, 0.0f, 0.0f));
    EXPECT_EQ(session->locomotion.swimMode, kSwimUnder);
    EXPECT_TRUE(session->locomotion.diving);
    // Forty steps of 0.05 make 2 seconds of sinking. The diving flag, set by the first step, has
    // to be gone once the eyes are more than k below the surface, while the mode stays under.
    for (int i = 0; i < 40; ++i) session->UpdateSwimming(0.05f, 0.0f, 0.0f);
    EXPECT_LT(body.position.localY, surface - k);
    EXPECT_FALSE(session->locomotion.diving);
    EXPECT_TRUE(session->IsInWater());
    EXPECT_EQ(session->locomotion.swimMode, kSwimUnder);

    // Releasing every key brakes at the deceleration rate.
    session->locomotion.descendHeld = false;
    session->UpdateSwimming(0.05f, 0.0f, 0.0f);
    const float sinking = session->locomotion.swimVelocity.y;
    // The next check expects a full braking step of deceleration * 0.05, which holds only if the
    // speed is still far enough from zero not to be stopped within it.
    ASSERT_LT(sinking, -0.5f);
    session->UpdateSwimming(0.05f, 0.0f, 0.0f);
    EXPECT_NEAR(session->locomotion.swimVelocity.y, sinking + GameplayTuning(tuning_keys::kSwimDeceleration) * 0.05f,
                1e-4f);
    EXPECT_FLOAT_EQ(session->locomotion.verticalSpeed, session->locomotion.swimVelocity.y);

    // Space rises back to the surface.
    session->locomotion.ascendHeld = true;
    // The limit of 200 steps, or 10 seconds, makes a player who never surfaces fail the check
    // below instead of looping forever.
    for (int i = 0; i < 200 && session->locomotion.swimMode != kSwimSurface; ++i) {
        session->UpdateSwimming(0.05f, 0.0f, 0.0f);
    }
    EXPECT_EQ(session->locomotion.swimMode, kSwimSurface);
    EXPECT_FLOAT_EQ(body.position.localY, surface + eye);
    EXPECT_FALSE(session->IsInWater());

    // Swimming forward at the surface: the whole movement step swims.
    session->locomotion.ascendHeld = false;
    const WorldPosition before = body.position;
    for (int i = 0; i < 40; ++i) session->UpdatePlayerMovement(1.0f, 0.0f, 0.05f);
    EXPECT_GT(WorldPosition::PlanarDistance(before, body.position), 1.0);
    EXPECT_FLOAT_EQ(body.position.localY, surface + eye);

    // On dry land nothing swims, and the swim state is cleared.
    WorldPosition land = WorldPosition::FromWorldXZ(0.0, 0.0);
    // Tries points along a slanted line, (0, 0), (97, 61), (194, 122) and so on, until one is dry;
    // the assertion catches a line with no land.
    for (int i = 0; i < 64 && !macro.IsDryLand(land); ++i) land = WorldPosition::FromWorldXZ(i * 97.0, i * 61.0);
    ASSERT_TRUE(macro.IsDryLand(land));
    land.localY = macro.GroundHeight(land, nullptr) + kPlayerStandingHeight;
    body.SetPosition(land);
    EXPECT_FALSE(session->IsSwimming());
    EXPECT_FALSE(session->UpdateSwimming(0.05f, 1.0f, 0.0f));
    EXPECT_EQ(session->locomotion.swimMode, kSwimNone);
    EXPECT_EQ(session->locomotion.verticalSpeed, 0.0f);
}

}  // namespace
}  // namespace vantrel
