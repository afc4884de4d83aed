/*
 * Checks how World::SpawnDefinedObject turns a definition id and a placement into an entity. The
 * registry must be frozen, the id known and the placement usable; then the entity is sized and
 * dressed from its definition, added to the world and logged. The result is the new entity's id,
 * or 0 for a refusal that must leave the world as it was. The last test also covers the turning of
 * the test cube.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/definitions/object_definitions.h"
#include "core/world/collider.h"
#include "core/world/object_placement.h"
#include "core/world/test_cube.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

// One registry serves all the tests. It is built on first use and deliberately kept until the
// process ends, so no static destructor runs for it. Nothing has to be loaded for the ids used
// here to be known.
const ObjectDefinitionRegistry& Frozen() {
    static const ObjectDefinitionRegistry* registry = [] {
        auto* r = new ObjectDefinitionRegistry();
        r->Freeze();
        return r;
    }();
    return *registry;
}

struct LoggedWorld {
    // The sink captures this, so a LoggedWorld has to stay where it was built; a copy would go on
    // logging into the first object.
    LoggedWorld() { world.logSink = [this](const std::string& line) { lines.push_back(line); }; }
    World world;
    std::vector<std::string> lines;
};

TEST(SpawnDefinedObject, DressesTheEntityFromItsDefinition) {
    LoggedWorld level;
    ObjectPlacement at;
    // 200 = 2 * 128 - 56, which is tile 2 at local x -56.
    at.localX = 200;  // beyond the tile: carried into the tile numbers
    at.yaw = 30;
    const EntityID id = World::SpawnDefinedObject(level.world, Frozen(), "stone_pillar", at, {0, 0});
    ASSERT_EQ(id, 1u);
    const Entity* pillar = level.world.FindEntity(id);
    EXPECT_EQ(pillar->type, EntityType::Scenery);
    EXPECT_EQ(pillar->definitionId, "stone_pillar");
    EXPECT_EQ(pillar->scale, (Vec3{2, 3.5f, 2}));
    EXPECT_TRUE(pillar->solid && pillar->collidable);
    EXPECT_EQ(pillar->colliderShape, ColliderShape::Box);
    EXPECT_EQ(pillar->visual.kind, 1);
    EXPECT_EQ(pillar->visual.material, "stone");
    EXPECT_EQ(pillar->yaw, 30);
    EXPECT_EQ(pillar->position.tileX, 2);
    EXPECT_EQ(pillar->position.localX, -56);
    // The type is logged as a number, so reordering EntityType changes this text.
    EXPECT_EQ(level.lines, std::vector<std::string>{"Entity 1 type=2 definition=stone_pillar"});
    // Found by the queries where it now stands.
    const Aabb probe{-57, 0, -1, -55, 1, 1};
    // The last argument names the tile whose frame the probe is given in. In tile 2 the range -57
    // to -55 encloses the pillar's centre at -56.
    EXPECT_EQ(level.world.OverlapBox(1, probe, {2, 0}), std::vector<EntityID>{id});
}

TEST(SpawnDefinedObject, ScalesThePlacementByTheDefinitionSize) {
    LoggedWorld level;
    ObjectPlacement at;
    at.scaleX = 0.5f;
    at.scaleY = 2;
    at.scaleZ = 1;
    const EntityID id = World::SpawnDefinedObject(level.world, Frozen(), "wooden_door", at, {0, 0});
    ASSERT_EQ(id, 1u);
    const Entity* door = level.world.FindEntity(id);
    EXPECT_EQ(door->type, EntityType::Door);
    // The definition's size is 4 by 2.8 by 0.3, and the placement multiplies it per axis: 4 * 0.5
    // = 2, 2.8 * 2 = 5.6 and 0.3 * 1 = 0.3.
    EXPECT_EQ(door->scale, (Vec3{2, 5.6f, 0.3f}));
    EXPECT_EQ(door->visual.kind, 5);
    EXPECT_EQ(door->colliderShape, ColliderShape::YawBox);
    EXPECT_EQ(level.lines, std::vector<std::string>{"Entity 1 type=3 definition=wooden_door"});
}

TEST(SpawnDefinedObject, RefusalsLeaveTheWorldUnchanged) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        bool frozen;
        const char* id;
        ObjectPlacement at;
        std::vector<std::string> lines;
    };
    ObjectPlacement flat;
    flat.scaleY = 0;
    ObjectPlacement broken;
    broken.scaleZ = kNaN;
    ObjectPlacement nowhere;
    nowhere.localZ = std::numeric_limits<float>::infinity();
    // A bad registry or id is explained in the log, while an unusable scale or position is refused
    // silently. The id stone_wal is one letter short, which shows that ids must match in full.
    const Case cases[] = {
        {"unfrozen", false, "stone_wall", {}, {"Spawn rejected: definition registry must be frozen"}},
        {"unknown", true, "stone_wal", {}, {"Unknown definition [stone_wal]; spawn rejected"}},
        {"zero scale", true, "stone_wall", flat, {}},
        {"NaN scale", true, "stone_wall", broken, {}},
        {"no position", true, "wooden_door", nowhere, {}},
    };
    // Freeze is left out on purpose. The id used with this registry is a valid one, so the missing
    // freeze is the only ground for refusal.
    ObjectDefinitionRegistry unfrozen;
    for (const Case& c : cases) {
        LoggedWorld level;
        EXPECT_EQ(World::SpawnDefinedObject(level.world, c.frozen ? Frozen() : unfrozen, c.id, c.at, {0, 0}), 0u) << c.what;
        EXPECT_EQ(level.world.Entities().size(), 0u) << c.what;
        EXPECT_EQ(level.lines, c.lines) << c.what;
    }
}

TEST(SpawnDefinedObject, TestCubesSpinAndWrap) {
    World world;
    const EntityID id = World::SpawnDefinedObject(world, Frozen(), "test_cube", {}, {0, 0});
    // This definition has to create the derived class; a plain Entity would not spin.
    auto* cube = dynamic_cast<TestCube*>(world.FindEntity(id));
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->type, EntityType::TestCube);
    EXPECT_EQ(cube->spinSpeed, 30);
    // 13 steps of one second at 30 degrees per second make 390, and 390 - 360 = 30.
    for (int i = 0; i < 13; ++i) world.Update(1.0);
    EXPECT_NEAR(cube->yaw, 30, 1e-4) << "390 degrees wrap to 30";
    EXPECT_EQ(cube->updateCount, 13u);

    // -720 * 0.75 = -540, and taking off one full turn leaves -180 rather than 180.
    TestCube backwards(-720);
    backwards.Update(0.75f);
    EXPECT_EQ(backwards.yaw, -180) << "a negative speed keeps the sign";
}

}  // namespace
}  // namespace vantrel
