// The stairwells of a generated world's buildings, walked as a player walks
// them: W held (the frame loop's forward axis) with the view turned toward
// the next point, in the steps the frame loop cuts a frame into; up every
// flight and down again, the basement's included, with a crouch on a
// landing, and a game saved on a step from the pause menu loads there.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/player/player_entity.h"
#include "app/shell/application.h"
#include "app/shell/game_shell.h"
#include "core/definitions/object_definitions.h"
#include "platform/input/virtual_keys.h"
#include "session/game_session.h"
#include "session/interior/interior_space.h"
#include "sites/building/building_interior_layout.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "tests/app/shell/keyed_shell.h"
#include "tests/rules/item_test_support.h"
#include "tests/support/character_art_fixture.h"
#include "ui/input/input_state.h"
#include "ui/screens/front_end.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// A windowless shell running a new game of the seed, fed the events the
// window would send; loads build the world with its terrain.
struct StairsShell : testing::KeyedShell {
    explicit StairsShell(uint64_t seed) : KeyedShell("app_stairs", true) {
        testing::LoadShippedCharacterArt();
        SavedGame start;
        start.seed = seed;
        Play(std::make_unique<GameSession>(ObjectDefinitionRegistry::BuiltIn(), start, GameSession::LogHook{},
                                           testing::GameItems(), true, true, true));
    }

    Entity& Body() { return *Game().CurrentWorld().FindEntity(Game().ActivePlayerEntityId()); }
    void Steps(int count, float dt, float forward) {
        for (int i = 0; i < count; ++i) shell.app->Tick(dt, forward, 0.0f);
    }

    // W held toward (x, z) until the body is within 0.3 of it, every step
    // leaving it where it could stand (nothing but the floor's top at its
    // feet, no slab or ceiling through its head). False when it stops.
    bool WalkTo(float x, float z, float dt) {
        for (int step = 0; step < 600; ++step) {
            Entity& body = Body();
            const double dx = x - body.position.WorldX();
            const double dz = z - body.position.WorldZ();
            if (std::hypot(dx, dz) < 0.3) return true;
            body.SetYaw(static_cast<float>(std::atan2(dx, -dz) * 57.29577951308232));
            shell.app->Tick(dt, 1.0f, 0.0f);
            const World& level = Game().CurrentWorld();
            if (!level.IsClearToStand(body.id, body.position, body.scale.y, false)) {
                ADD_FAILURE() << "step " << step << " toward (" << x << ", " << z << ") put the body where it cannot "
                              << "stand, feet " << Feet();
                return false;
            }
        }
        return false;
    }
    float Feet() { return Body().position.localY - Body().scale.y; }
};

// A point of the way and the height of the floor the body stands on there.
struct Waypoint {
    float x;
    float z;
    float feet;
};

// The flights from the floor at `base` to the one 4 above (or back down):
// the lower flight rises toward -z on the stairwell's -x half to the
// landing, the upper one toward +z on its +x half.
std::vector<Waypoint> Flights(const InteriorStairwell& well, float base, bool up) {
    const float middle = (well.minX + well.maxX) / 2.0f;
    const float low = (well.minX + middle) / 2.0f;
    const float high = (middle + well.maxX) / 2.0f;
    const float front = well.maxZ + 0.8f;
    const float landing = well.minZ + 0.7f;
    if (up) return {{low, front, base}, {low, landing, base + 2.0f}, {high, landing, base + 2.0f}, {high, front, base + 4.0f}};
    return {{high, front, base + 4.0f}, {high, landing, base + 2.0f}, {low, landing, base + 2.0f}, {low, front, base}};
}

const SettlementBuilding* FirstWithStoreys(const SettlementWorld& towns, int32_t kind, int32_t storeys) {
    for (const SettlementBuilding& b : towns.buildings)
        if (b.kind == kind && b.Storeys() == storeys) return &b;
    return nullptr;
}

TEST(ApplicationStairsWorld, WAloneWalksEveryFlightUpAndDownAndASaveOnAStepLoadsThere) {
    StairsShell keyed(20261215);
    // Ids: a load replaces the game and its world.
    std::vector<uint64_t> buildings;
    {
        const SettlementWorld& towns = *SettlementWorldOf(*keyed.Game().macroWorld);
        const SettlementBuilding* inn = FirstWithStoreys(towns, kBuildingInn, 2);
        const SettlementBuilding* castle = FirstWithStoreys(towns, kBuildingCastle, 3);
        ASSERT_NE(inn, nullptr);
        ASSERT_NE(castle, nullptr);
        buildings = {inn->id, castle->id};
    }

    bool saved = false;
    for (const uint64_t building : buildings) {
        // A frame of 60 a second is one step; a slow frame's steps are 0.05.
        for (const float dt : {1.0f / 60.0f, 0.05f}) {
            SCOPED_TRACE("building " + std::to_string(building) + " in steps of " + std::to_string(dt));
            ASSERT_TRUE(keyed.Game().EnterInterior({kSpaceKindBuilding, building}, -1)) << keyed.Game().statusMessage;
            const BuildingInterior& plan = keyed.Game().currentInterior->interior;
            ASSERT_TRUE(plan.hasStairwell);
            const InteriorStairwell well = plan.stairwell;
            const float top = 4.0f * static_cast<float>(plan.storeys - 1);

            std::vector<Waypoint> way;
            for (float base = 0.0f; base < top; base += 4.0f)
                for (const Waypoint& w : Flights(well, base, true)) way.push_back(w);
            for (float base = top - 4.0f; base >= -4.0f; base -= 4.0f)
                for (const Waypoint& w : Flights(well, base, false)) way.push_back(w);
            for (const Waypoint& w : Flights(well, -4.0f, true)) way.push_back(w);

            for (size_t i = 0; i < way.size(); ++i) {
                const Waypoint& w = way[i];
                if (i == 1 && !saved) {
                    // Halfway up the first flight, saved from the pause menu
                    // and loaded: the body stands on the same step.
                    ASSERT_TRUE(keyed.WalkTo(w.x, (well.minZ + well.maxZ) / 2.0f + 0.7f, dt))
                        << "stopped at feet " << keyed.Feet() << ", z " << keyed.Body().position.localZ;
                    const WorldPosition onTheStep = keyed.Body().position;
                    ASSERT_GT(keyed.Feet(), 0.5f);
                    ASSERT_LT(keyed.Feet(), 1.5f);
                    ASSERT_EQ(keyed.SaveFromThePauseMenu(1), "GAME SAVED");
                    const GameSession* before = &keyed.Game();
                    keyed.LoadFromThePauseMenu(1);
                    ASSERT_EQ(keyed.Screens().mode, AppMode::Playing) << keyed.Screens().statusMessage;
                    ASSERT_NE(&keyed.Game(), before);
                    ASSERT_EQ(keyed.Game().CurrentSpaceKey(), (SpaceKey{kSpaceKindBuilding, building}));
                    const WorldPosition loaded = keyed.Body().position;
                    EXPECT_NEAR(WorldPosition::PlanarDistance(loaded, onTheStep), 0.0, 1e-4);
                    EXPECT_NEAR(loaded.localY, onTheStep.localY, 1e-4f);
                    saved = true;
                }
                ASSERT_TRUE(keyed.WalkTo(w.x, w.z, dt))
                    << "stopped at feet " << keyed.Feet() << ", z " << keyed.Body().position.localZ
                    << " on the way to point " << i << " (" << w.x << ", " << w.z << ")";
                EXPECT_NEAR(keyed.Feet(), w.feet, 0.01f) << "point " << i;
                if (i == 1) {
                    // Crouched on the landing (Ctrl) and up again.
                    keyed.Key(vk::kControl);
                    keyed.Steps(30, dt, 0.0f);
                    EXPECT_FLOAT_EQ(keyed.Body().scale.y, 0.5f * kPlayerStandingHeight);
                    keyed.Key(vk::kControl);
                    keyed.Steps(30, dt, 0.0f);
                    EXPECT_FLOAT_EQ(keyed.Body().scale.y, kPlayerStandingHeight) << "still crouched on the landing";
                    EXPECT_NEAR(keyed.Feet(), w.feet, 0.01f);
                }
            }
            ASSERT_TRUE(keyed.Game().ExitInterior(-1));
        }
    }
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace vantrel
