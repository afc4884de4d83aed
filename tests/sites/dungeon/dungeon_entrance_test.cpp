/*
 * Checks the entities that make up a dungeon entrance in the world: a landmark, a facade that
 * depends on the dungeon kind, and a portal door leading inside. SpawnDungeonSiteEntities builds
 * them from a site and a look and returns the landmark's id, which is the handle for the whole
 * group. Positions are compared as offsets from the site centre, and pieces are picked by index,
 * so the order of spawning is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/world/world.h"
#include "sites/dungeon/dungeon_entrance.h"
#include "sites/settlement/portal_entity.h"

namespace vantrel {
namespace {

DungeonSite Site(DungeonKind kind, float yaw) {
    DungeonSite site;
    site.id = 77;
    site.kind = kind;
    site.yaw = yaw;
    // A position and height away from zero expose any piece that is placed without adding the
    // site's own position.
    site.position = WorldPosition::FromWorldXZ(1000.0, -500.0);
    site.position.localY = 12.0f;
    // Rows are picked by the numeric value of the kind, so they must follow the order of the enum.
    static constexpr float kMeasures[4][2] = {{12, 10}, {10, 8}, {8, 8}, {12, 10}};
    site.entranceWidth = kMeasures[static_cast<int>(kind)][0];
    site.entranceDepth = kMeasures[static_cast<int>(kind)][1];
    return site;
}

// Returns the first portal or null. The world owns it, so the pointer must not outlive the world.
const PortalEntity* DoorOf(const World& world) {
    for (const auto& e : world.Entities())
        if (auto* p = dynamic_cast<const PortalEntity*>(e.get())) return p;
    return nullptr;
}

Vec3 Offset(const DungeonSite& site, const Entity& e) {
    Vec3 d;
    EXPECT_TRUE(site.position.DeltaTo(e.position, d));
    return d;
}

TEST(DungeonEntrance, DoorFacesTheFrontAndLeadsIn) {
    struct Case {
        DungeonKind kind;
        float yaw;
        Vec3 door;  // offset from the centre
    };
    // At yaw 0 the front faces -z, at 90 it faces -x, at 180 +z and at 270 +x. Built facades put
    // the door 0.1 beyond half the depth, so a mine of depth 8 has it at 4.1; the cave uses 3.05
    // instead.
    const Case cases[] = {
        {DungeonKind::Cave, 0, {0, 1.146f, -3.05f}},
        {DungeonKind::Cave, 90, {-3.05f, 1.146f, 0}},
        {DungeonKind::Mine, 0, {0, 1.146f, -4.1f}},
        {DungeonKind::AbandonedFort, 180, {0, 1.146f, 5.1f}},
        {DungeonKind::Crypt, 270, {4.1f, 1.146f, 0}},
    };
    for (const Case& c : cases) {
        World world;
        const DungeonSite site = Site(c.kind, c.yaw);
        DungeonEntranceLook look;
        look.exterior = "pack/facade";
        look.door = "pack/dungeon_door";
        const EntityID landmark = SpawnDungeonSiteEntities(world, site, look);
        const Entity* mark = world.FindEntity(landmark);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->type, EntityType::Treasure);
        EXPECT_EQ(mark->definitionId, "dungeon_landmark");
        EXPECT_EQ(mark->position, site.position);
        const PortalEntity* door = DoorOf(world);
        ASSERT_NE(door, nullptr);
        const Vec3 d = Offset(site, *door);
        EXPECT_NEAR(d.x, c.door.x, 1e-3f) << c.yaw;
        EXPECT_NEAR(d.y, c.door.y, 1e-3f);
        EXPECT_NEAR(d.z, c.door.z, 1e-3f) << c.yaw;
        EXPECT_EQ(door->targetId, 77u);
        EXPECT_EQ(door->spaceKind, PortalSpaceKind::Dungeon);
        EXPECT_EQ(door->openingIndex, -1);
        EXPECT_TRUE(door->IsInteractable());
        EXPECT_TRUE(door->collidable);
        // The door takes part in collision without being solid, whereas the facade pieces are
        // both.
        EXPECT_FALSE(door->solid);
        EXPECT_EQ(door->yaw, c.yaw);
        // A cave keeps its own door material even when the look names another.
        EXPECT_EQ(door->visual.material, c.kind == DungeonKind::Cave ? "settlement_door" : "pack/dungeon_door");
        EXPECT_EQ(door->parentId, landmark);
    }
}

TEST(DungeonEntrance, FacadePiecesByKind) {
    World world;
    const DungeonSite mine = Site(DungeonKind::Mine, 0);
    DungeonEntranceLook look;
    look.exterior = "pack/mine";
    SpawnDungeonSiteEntities(world, mine, look);
    // Landmark, two walls, lintel, plug, two posts, beam, door.
    ASSERT_EQ(world.Entities().size(), 9u);
    const Entity& post = *world.Entities()[5];
    EXPECT_EQ(post.visual.material, "dungeon_timber");
    EXPECT_NEAR(Offset(mine, post).z, -4.18f, 1e-4f);  // 0.18 in front of the front face
    // Skips the landmark at the start and the door at the end, leaving the facade pieces.
    for (size_t i = 1; i + 1 < world.Entities().size(); ++i) {
        const Entity& e = *world.Entities()[i];
        EXPECT_TRUE(e.solid && e.collidable);
        EXPECT_TRUE(e.visual.spriteFlag);
        EXPECT_EQ(e.colliderShape, ColliderShape::YawBox);
    }
    const Entity& wall = *world.Entities()[1];
    // The wall runs from the outer edge at x = -5 to -0.692, so the two walls leave a doorway
    // 1.384 wide between them.
    EXPECT_EQ(wall.scale, (Vec3{5.0f - 0.692f, 4.2f, 8.0f}));
    EXPECT_NEAR(Offset(mine, wall).x, -(5.0f + 0.692f) / 2.0f, 1e-4f);

    World fortWorld;
    SpawnDungeonSiteEntities(fortWorld, Site(DungeonKind::AbandonedFort, 0), look);
    const Entity& tower = *fortWorld.Entities()[5];
    EXPECT_EQ(tower.scale.y, 5.6f);  // rises 1.4 above the 4.2 facade
    // Positions are box centres, so half of 5.6 puts the tower's foot at the site height of 12.
    EXPECT_NEAR(tower.position.localY - 12.0f, 2.8f, 1e-4f);
    EXPECT_EQ(fortWorld.Entities().size(), 10u);

    World cryptWorld;
    SpawnDungeonSiteEntities(cryptWorld, Site(DungeonKind::Crypt, 0), look);
    // The piece is 0.5 larger than the 8 x 8 footprint, an overhang of 0.25 on each side.
    EXPECT_EQ(cryptWorld.Entities()[5]->scale, (Vec3{8.5f, 0.7f, 8.5f}));

    const DungeonEntranceLook catalogue = DungeonEntranceLookFor(DungeonKind::Crypt);
    EXPECT_EQ(catalogue.exterior.rfind("pack/", 0), 0u);
    EXPECT_EQ(catalogue.door.rfind("pack/", 0), 0u);
    EXPECT_FALSE(catalogue.caveRock);
}

TEST(DungeonEntrance, RetiringTheLandmarkTakesEverything) {
    for (DungeonKind kind : {DungeonKind::Cave, DungeonKind::Crypt}) {
        World world;
        DungeonEntranceLook look;
        // The callback hands over a new entity that the world then owns. A cave uses it in place
        // of a built facade, which leaves landmark, rock and door.
        look.caveRock = [](const DungeonSite& site) {
            auto rock = std::make_unique<Entity>(EntityType::Scenery);
            rock->SetPosition(site.position);
            return rock;
        };
        const EntityID landmark = SpawnDungeonSiteEntities(world, Site(kind, 90), look);
        EXPECT_EQ(world.LiveEntityCount(), kind == DungeonKind::Cave ? 3u : 8u);
        // Retiring the landmark must also retire the pieces parented to it, or parts of the
        // entrance would stay behind.
        ASSERT_TRUE(world.RetireEntity(landmark));
        EXPECT_EQ(world.LiveEntityCount(), 0u);
    }
}

}  // namespace
}  // namespace vantrel
