/*
 * Checks which sprite sets let a far creature go on walking, first by calling the predicate alone,
 * then through a world that uses it as its hook during an update.
 */
#include "actors/creatures/distant_creatures.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/world/world.h"

namespace vantrel {
namespace {

TEST(DistantCreatures, WhichKeepWalkingBySpriteSet) {
    const struct {
        // The match is not a plain prefix test: "wolfish" begins with "wolf" and is still refused.
        const char* set;
        bool keeps;
    } cases[] = {{"wolf", true},  {"critter/rat", true}, {"civilian/horse", true},
                 {"wolfish", false}, {"", false},       {"ghost", false}};
    for (const auto& c : cases) {
        Entity e(EntityType::Creature);
        e.visual.spriteSet = c.set;
        EXPECT_EQ(KeepsWalkingWhenFar(e), c.keeps) << c.set;
    }
}

TEST(DistantCreatures, AFarWolfKeepsWalkingInAWorld) {
    World world;
    world.AddEntity(std::make_unique<Entity>(EntityType::PlayerBody));
    auto wolf = std::make_unique<Entity>(EntityType::Creature);
    wolf->visual.spriteSet = "wolf";
    wolf->SetPosition(WorldPosition::FromWorldXZ(100.0, 0.0));
    // Taken before the move, since the world owns the wolf afterwards and the unique_ptr is left
    // null.
    Entity* raw = wolf.get();
    world.AddEntity(std::move(wolf));
    world.keepsWalkingWhenFar = KeepsWalkingWhenFar;
    world.Update(0.05);
    EXPECT_EQ(world.DistantCount(), 1u);
    EXPECT_EQ(raw->visual.walking, 1);
}

}  // namespace
}  // namespace vantrel
