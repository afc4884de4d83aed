#include "actors/creatures/ghost_bolt.h"

#include <gtest/gtest.h>

#include "core/world/static_box.h"
#include "tests/actors/creatures/creature_test_world.h"

namespace vantrel {
namespace {

using testing::At;
using testing::CreatureTestWorld;

// A bolt fired from (x, y, z) along `dir` by the creature with key 5.
GhostBolt& Fire(CreatureTestWorld& t, float x, float y, float z, Vec3 dir, bool arrow, float lifetime = 4.0f,
                float speed = 6.0f) {
    auto bolt = std::make_unique<GhostBolt>(t.world, At(x, y, z), dir, speed, 12, lifetime, 5, t.Recorder(), arrow);
    GhostBolt& ref = *bolt;
    t.world.AddEntity(std::move(bolt));
    return ref;
}

void Fly(CreatureTestWorld& t, float seconds) {
    for (float f = 0.0f; f < seconds; f += 0.05f) t.world.Update(0.05);
}

TEST(GhostBolt, HitsTheNearerOfTwoBodiesOnItsLine) {
    CreatureTestWorld t;
    PlayerEntity& far = t.AddPlayer(0, -8);
    PlayerEntity& near = t.AddPlayer(0, -4);
    std::vector<EntityID> hit;
    t.world.characterHitHook = [&](EntityID id, int32_t damage, uint64_t key) {
        hit.push_back(id);
        EXPECT_EQ(damage, 12);
        EXPECT_EQ(key, 5u);
    };
    GhostBolt& bolt = Fire(t, 0, 1.0f, 0, Vec3{0, 0, -1}, false);
    const EntityID boltId = bolt.id;
    Fly(t, 2.0f);
    ASSERT_EQ(hit.size(), 1u);
    EXPECT_EQ(hit[0], near.id);
    EXPECT_NE(hit[0], far.id);
    EXPECT_EQ(t.world.FindEntity(boltId), nullptr);
    EXPECT_TRUE(t.Heard("magic.frost.release"));
    EXPECT_TRUE(t.Heard("magic.frost.travel"));
    EXPECT_TRUE(t.Heard("magic.frost.impact"));
    EXPECT_TRUE(t.strikes.empty());  // the hook took it
}

TEST(GhostBolt, ParallelFlightHitsOnlyInsideTheSlab) {
    // The body's box (grown by 0.1) spans x -0.38..0.38 around x = 0.
    for (const auto& [x, hits] : {std::pair{0.3f, true}, {0.45f, false}}) {
        CreatureTestWorld t;
        t.AddPlayer(0, -4);
        Fire(t, x, 1.0f, 0, Vec3{0, 0, -1}, false);
        Fly(t, 2.0f);
        EXPECT_EQ(t.strikes.size(), hits ? 1u : 0u) << x;
    }
}

TEST(GhostBolt, WallsShieldAndStopBolts) {
    CreatureTestWorld t;
    t.AddPlayer(0, -4);
    t.world.AddStaticBox(StaticBox{At(0.0f, 1.0f, -3.5f), Vec3{2.0f, 2.0f, 0.2f}, "stone"});
    Fire(t, 0, 1.0f, 0, Vec3{0, 0, -1}, true, 4.0f, 18.0f);
    Fly(t, 1.0f);
    EXPECT_TRUE(t.strikes.empty());
    EXPECT_TRUE(t.Heard("bow.release"));
    EXPECT_TRUE(t.Heard("impact.stone"));
}

TEST(GhostBolt, SpentArrowVanishesSilentlyAfterLifetimeTimesSpeed) {
    CreatureTestWorld t;
    GhostBolt& arrow = Fire(t, 0, 1.0f, 0, Vec3{0, 0, -1}, true, 0.3f, 10.0f);
    EXPECT_FLOAT_EQ(arrow.yaw, 180.0f);  // long side along the flight
    EXPECT_EQ(arrow.scale, (Vec3{0.05f, 0.05f, 0.6f}));
    const EntityID id = arrow.id;
    t.world.Update(0.2);
    ASSERT_NE(t.world.FindEntity(id), nullptr);
    EXPECT_NEAR(arrow.position.localZ, -2.0f, 1e-4f);
    t.world.Update(0.5);  // longer than the 0.1 s left: flies 1 unit at most, then is gone
    EXPECT_EQ(t.world.FindEntity(id), nullptr);
    EXPECT_FALSE(t.Heard("impact.stone"));
}

TEST(GhostBolt, SlowStepTravelsOnlyTheLifetimeLeft) {
    CreatureTestWorld t;
    t.AddPlayer(0, -2.5f);  // nearest face of its grown box at z = -2.12
    Fire(t, 0, 1.0f, 0, Vec3{0, 0, -1}, false, 0.3f, 6.0f);
    t.world.Update(1.0);  // 0.3 x 6 = 1.8 units: short of the body
    EXPECT_TRUE(t.strikes.empty());
}

}  // namespace
}  // namespace vantrel
