/*
 * Tests the world's collision queries: box overlap, whether a mover is blocked, whether a body can
 * stand at a spot, ray casts and contact with mobile bodies. Each test builds a small world from
 * static boxes and entities and compares results with distances worked out by hand. Static boxes
 * are reported as id 0, while entities are reported by their own id. A mover is a cylinder of
 * radius 0.25 whose position is at eye height, 1.65 above its feet, and most of the numbers follow
 * from that. Overlap queries count touching surfaces, but blocking does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/world/player_body_hooks.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"
#include "tests/core/collision_fixtures.h"

namespace vantrel {
namespace {

using testing::Add;
using testing::AddBox;
using testing::AddMover;
using testing::Local;
using testing::Wall;

// Answers the virtual operations the filter modes read.
class Flagged : public Entity {
public:
    // The constructor fixes the three answers, so an entity can satisfy one mode without
    // satisfying the others.
    Flagged(bool alive, uint64_t loot, bool interactable)
        : Entity(EntityType::Creature), alive_(alive), loot_(loot), interactable_(interactable) {}
    bool IsAlive() const override { return alive_; }
    uint64_t LootKey() const override { return loot_; }
    bool IsInteractable() const override { return interactable_; }

private:
    bool alive_;
    uint64_t loot_;
    bool interactable_;
};

// Builds a cube from its centre and half its edge length.
Aabb Around(float x, float y, float z, float half) { return {x - half, y - half, z - half, x + half, y + half, z + half}; }

TEST(QueryFilter, ModesSelectEntitiesAndStaticBoxes) {
    World world;
    world.AddStaticBox(Wall(Local(0, 0, 0), {1, 1, 1}));
    // Puts every entity at the same spot, so only the filter mode decides which of them a query
    // returns.
    auto place = [&](Entity* e) {
        e->SetPosition(Local(0, 0, 0));
        e->SetCollidable(true);
        return e->id;
    };
    const EntityID solid = place(Add(world, EntityType::Scenery));
    world.FindEntity(solid)->solid = true;
    const EntityID mobile = place(Add(world, EntityType::Creature));
    world.FindEntity(mobile)->mobile = true;
    const EntityID tagged = place(Add(world, EntityType::Scenery));
    world.FindEntity(tagged)->queryTag = true;
    const EntityID usable = place(Add<Flagged>(world, false, 0, true));
    const EntityID alive = place(Add<Flagged>(world, true, 0, false));
    const EntityID loot = place(Add<Flagged>(world, false, 7, false));
    const EntityID ghost = Add(world, EntityType::Scenery)->id;  // not collidable: never found
    world.FindEntity(ghost)->solid = true;

    struct Case {
        uint32_t mode;
        std::vector<EntityID> expected;
    };
    // Modes 0, 1, 5 and 6 also report static boxes, as the leading 0. Mode 5 adds interactable
    // entities to the solid ones, and mode 6 adds those that are alive or have a loot key other
    // than zero. Mode 7 returns the same entities as mode 0 but no static boxes.
    const std::vector<Case> cases = {
        {0, {0, solid, mobile, tagged, usable, alive, loot}},
        {1, {0, solid}},
        {2, {mobile}},
        {3, {tagged}},
        {4, {usable}},
        {5, {0, solid, usable}},
        {6, {0, solid, alive, loot}},
        {7, {solid, mobile, tagged, usable, alive, loot}},
    };
    for (const Case& c : cases) {
        // The comparison includes order: static boxes first, then entities in the order they were
        // added.
        EXPECT_EQ(world.OverlapBox(c.mode, Around(0, 0, 0, 0.25f), {0, 0}), c.expected) << "mode " << c.mode;
    }
    // The high half names an entity to leave out.
    EXPECT_EQ(world.OverlapBox(MakeQueryFilter(solid, QueryMode::Solid), Around(0, 0, 0, 0.25f), {0, 0}),
              std::vector<EntityID>{0});
}

TEST(OverlapBox, TurnedBoxesUseTheirOwnAxesAndTouchingCounts) {
    World world;
    // Turned by 45 degrees, the plank runs from -x, +z to +x, -z. The point (1.3, -1.3) is about
    // 1.84 along it, within its half length of 2. The point (1.3, 1.3) is as far off to the side,
    // where the plank is only 0.1 deep.
    Entity* plank = AddBox(world, Local(0, 0, 0), {4, 1, 0.2f});
    plank->SetColliderShape(ColliderShape::YawBox);
    plank->SetYaw(45);
    // Inside the plank's bounds but off its turned body.
    EXPECT_TRUE(world.OverlapBox(1, Around(1.3f, 0, 1.3f, 0.1f), {0, 0}).empty());
    EXPECT_EQ(world.OverlapBox(1, Around(1.3f, 0, -1.3f, 0.1f), {0, 0}), std::vector<EntityID>{plank->id});
    // A box whose face meets an axis-aligned collider's face.
    Entity* crate = AddBox(world, Local(10, 0, 0), {1, 1, 1});
    // The crate ends at x = 10.5, exactly where the query box begins, and that contact is enough.
    EXPECT_EQ(world.OverlapBox(1, {10.5f, 0, 0, 11, 1, 1}, {0, 0}), std::vector<EntityID>{crate->id});
    EXPECT_TRUE(world.OverlapBox(1, {0, 0, 0, -1, 1, 1}, {0, 0}).empty()) << "inverted boxes touch nothing";
}

TEST(IsBlockedAt, TouchingIsNotBlocking) {
    World world;
    world.AddStaticBox(Wall(Local(0, 1, 0), {2, 2, 2}));  // spans x, z in [-1, 1], y in [0, 2]
    Entity* mover = AddMover(world, Local(5, 1.65f, 0));  // feet at 0, box 0 .. 1.65 high
    struct Case {
        const char* what;
        WorldPosition eye;
        bool blocked;
    };
    // The face is at x = 1, so an eye at 1.25 just touches and 1.2 goes in by 0.05. At (1.2, 1.2)
    // the corner is about 0.28 away, more than the radius, although a square footprint would hit
    // it. An eye at 3.65 puts the feet at 2, level with the top, and an eye at 0 puts the head
    // level with the bottom.
    const Case cases[] = {
        {"face touched at exactly the radius", Local(1.25f, 1.65f, 0), false},
        {"a little closer", Local(1.2f, 1.65f, 0), true},
        {"diagonally clear of the corner", Local(1.2f, 1.65f, 1.2f), false},
        {"standing on the top", Local(0, 3.65f, 0), false},
        {"a hair lower", Local(0, 3.6f, 0), true},
        {"under the bottom", Local(0, 0.0f, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(world.IsBlockedAt(mover->id, c.eye, false), c.blocked) << c.what;
    EXPECT_FALSE(world.IsBlockedAt(999, Local(0, 1, 0), false)) << "unknown ids are never blocked";
}

TEST(IsBlockedAt, ObstaclesAreSolidOrLivingBodies) {
    World world;
    Entity* mover = AddMover(world, Local(0, 1.65f, 0));
    // The two axes are 0.4 apart, less than the two radii together, 0.5.
    Entity* creature = AddMover(world, Local(0.4f, 1.65f, 0));  // overlaps the mover's cylinder
    EXPECT_FALSE(world.IsBlockedAt(mover->id, mover->position, false)) << "not solid, no living body";
    creature->bodyBlocks = true;
    EXPECT_TRUE(world.IsBlockedAt(mover->id, mover->position, false));
    creature->bodyBlocks = false;  // it died
    creature->solid = true;
    EXPECT_TRUE(world.IsBlockedAt(mover->id, mover->position, false)) << "a solid corpse still blocks";
    // Being collidable comes before the other flags: without it, even a solid entity is no
    // obstacle.
    creature->SetCollidable(false);
    EXPECT_FALSE(world.IsBlockedAt(mover->id, mover->position, false));
    creature->SetCollidable(true);
    creature->rayHittable = false;
    EXPECT_TRUE(world.IsBlockedAt(mover->id, mover->position, false)) << "rays may pass; bodies may not";
}

TEST(IsBlockedAt, OnGroundStandsTheCylinderOnTheGround) {
    World world;
    world.AddStaticBox(Wall(Local(0, 0.5f, 0), {1, 1, 1}));  // a step 1 high
    Entity* mover = AddMover(world, Local(0, 10, 0));
    // At its own height the mover's feet are at 8.35, far above the step.
    EXPECT_FALSE(world.IsBlockedAt(mover->id, mover->position, true)) << "no ground function: own height";
    // Standing on this ground the cylinder reaches from 0.5 to 2.15, which overlaps the step up to
    // 1.
    world.groundHeight = [](const WorldPosition&) { return 0.5f; };
    EXPECT_TRUE(world.IsBlockedAt(mover->id, mover->position, true));
    EXPECT_TRUE(world.IsBlockedAtLocal(mover->id, 0.5f, 0));
    // The step's edge at 0.5 plus the radius is 0.75, so 0.8 is just clear of it.
    EXPECT_FALSE(world.IsBlockedAtLocal(mover->id, 0.8f, 0));
}

TEST(IsBlockedAt, PlayerExemptionsWorkBothWays) {
    World world;
    auto* player = Add<PlayerBodyHooks>(world, EntityType::PlayerBody);
    player->SetPosition(Local(0, 1.65f, 0));
    player->SetScale({0.5f, 1.65f, 0.5f});
    player->SetCollidable(true);
    player->mobile = player->solid = true;
    Entity* horse = AddBox(world, Local(0.3f, 1, 0), {1, 2, 1}, EntityType::Horse);
    horse->mobile = true;
    EXPECT_TRUE(world.IsBlockedAt(player->id, player->position, false));
    EXPECT_TRUE(world.IsBlockedAt(horse->id, horse->position, false));
    // Only the player has an exemption, yet it must also apply when the horse is the one moving.
    // Otherwise the horse would be stuck against its own rider.
    player->collisionExemption = [&](EntityID other) { return other == horse->id; };
    EXPECT_FALSE(world.IsBlockedAt(player->id, player->position, false));
    EXPECT_FALSE(world.IsBlockedAt(horse->id, horse->position, false));
}

// The test of a standing spot: feet on a deck, or a rounding error into it,
// stand; anything more is in the way, the head as much as the feet; a
// creature counts only where movers are asked about.
TEST(IsClearToStand, FeetMayRestOnWhatIsUnderThemAndMoversCountOnlyWhenAsked) {
    World world;
    world.AddStaticBox(Wall(Local(0, -0.52f, 0), {4, 1, 4}));  // a deck whose top is at -0.02
    world.AddStaticBox(Wall(Local(10, 2.5f, 0), {4, 1, 4}));   // a roof 2 above the ground
    Entity* body = AddMover(world, Local(20, 1.65f, 0), EntityType::PlayerBody);
    struct Case {
        const char* what;
        WorldPosition eye;
        float height;
        bool clear;
    };
    // Feet are at the eye height minus the body height. 1.63 - 1.65 = -0.02 is level with the
    // deck, 1.59 is 0.04 deep and allowed, and 1.53 is 0.1 deep and refused. The crouched case
    // gives the same -0.02 from 0.805 - 0.825. The roof's underside is at 2, so a head at 1.95
    // fits and one at 2.05 does not.
    const Case cases[] = {
        {"feet exactly on the deck", Local(0, 1.63f, 0), 1.65f, true},
        {"feet 0.04 into the deck", Local(0, 1.59f, 0), 1.65f, true},
        {"feet 0.1 into the deck", Local(0, 1.53f, 0), 1.65f, false},
        {"crouched on the deck", Local(0, 0.805f, 0), 0.825f, true},
        {"under the roof, head clear", Local(10, 1.95f, 0), 1.65f, true},
        {"head into the roof", Local(10, 2.05f, 0), 1.65f, false},
        {"no height", Local(0, 1.63f, 0), 0.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(world.IsClearToStand(body->id, c.eye, c.height, false), c.clear) << c.what;

    // The creature is 0.3 from the spot, within the two radii, so only the last argument decides
    // whether it matters.
    Entity* creature = AddMover(world, Local(0.3f, 1.63f, 0));
    creature->bodyBlocks = true;
    EXPECT_TRUE(world.IsClearToStand(body->id, Local(0, 1.63f, 0), 1.65f, false));
    EXPECT_FALSE(world.IsClearToStand(body->id, Local(0, 1.63f, 0), 1.65f, true));
    // An unknown id gets the cautious answer here, not clear, while IsBlockedAt reports the same
    // id as not blocked.
    EXPECT_FALSE(world.IsClearToStand(999, Local(0, 1.63f, 0), 1.65f, false)) << "unknown ids stand nowhere";
}

// The direction is stored as given and need not have length 1.
Ray RayFrom(float x, float y, float z, float dx, float dy, float dz) {
    Ray r;
    r.originX = x, r.originY = y, r.originZ = z;
    r.dirX = dx, r.dirY = dy, r.dirZ = dz;
    return r;
}

TEST(RayCast, NearestHitWithNormalAndPoint) {
    World world;
    Entity* near = AddBox(world, Local(0, 0, -5), {2, 2, 2});
    AddBox(world, Local(0, 0, -9), {2, 2, 2});
    RayHit hit;
    // The direction has length 3, yet the distance is 4 in world units, so the length of the
    // direction plays no part. The near box spans z from -6 to -4, and the normal points back at
    // the ray.
    ASSERT_TRUE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -3), 20, hit, 0));
    EXPECT_EQ(hit.id, near->id);
    EXPECT_FLOAT_EQ(hit.distance, 4);
    EXPECT_FLOAT_EQ(hit.pointZ, -4);
    EXPECT_EQ(hit.normalZ, 1);
    EXPECT_FALSE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), 3.9f, hit, 0)) << "beyond the maximum distance";
    // A miss clears the result of the earlier hit. As a static box also has id 0, the return value
    // is what tells a hit from a miss.
    EXPECT_EQ(hit.id, 0u);
    EXPECT_FALSE(world.RayCast(RayFrom(0, 0, 0, 0, 0, 1), 20, hit, 0)) << "behind the origin";
    // A ray with no direction and a negative maximum distance are both plain misses.
    EXPECT_FALSE(world.RayCast(RayFrom(0, 0, 0, 0, 0, 0), 20, hit, 0));
    EXPECT_FALSE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), -1, hit, 0));
}

TEST(RayCast, TurnedColliderTurnsTheNormal) {
    World world;
    Entity* board = AddBox(world, Local(0, 0, -5), {4, 2, 0.5f});
    board->SetColliderShape(ColliderShape::YawBox);
    board->SetYaw(90);  // now long on z, thin on x
    RayHit hit;
    // After the turn the board is 0.5 thick on x, so its face is at -0.25 and the ray from -3
    // travels 2.75. On z it spans -7 to -3, which is why the ray at -2.5 passes it.
    ASSERT_TRUE(world.RayCast(RayFrom(-3, 0, -5, 1, 0, 0), 10, hit, 0));
    EXPECT_NEAR(hit.distance, 2.75f, 1e-5);
    EXPECT_NEAR(hit.normalX, -1, 1e-6);
    EXPECT_NEAR(hit.normalZ, 0, 1e-6);
    EXPECT_FALSE(world.RayCast(RayFrom(-3, 0, -2.5f, 1, 0, 0), 10, hit, 0)) << "off the turned board";
}

TEST(RayCast, TiesFavourSolidThenStaticBoxes) {
    World world;
    Entity* first = AddBox(world, Local(0, 0, -5), {2, 2, 2});
    first->solid = false;
    Entity* second = AddBox(world, Local(0, 0, -5), {2, 2, 2});
    second->solid = false;
    RayHit hit;
    ASSERT_TRUE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), 20, hit, 0));
    EXPECT_EQ(hit.id, first->id) << "equal distance: the first in vector order";
    // Both boxes are at the same distance, so the flag alone changes the winner.
    second->solid = true;
    ASSERT_TRUE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), 20, hit, 0));
    EXPECT_EQ(hit.id, second->id) << "unless a later one is solid";
    world.AddStaticBox(Wall(Local(0, 0, -5), {2, 2, 2}));
    ASSERT_TRUE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), 20, hit, 0));
    EXPECT_EQ(hit.id, 0u) << "a static box at that distance wins";
    // Neither entity is mobile, and the static box is left out in this mode, so nothing is hit.
    EXPECT_FALSE(world.RayCast(RayFrom(0, 0, 0, 0, 0, -1), 20, hit, 2)) << "the mobile mode sees no boxes";
}

TEST(RayCast, ExcludedCasterAndUnhittableEntitiesAreNeverStruck) {
    World world;
    Entity* caster = AddMover(world, Local(0, 1.65f, 0));
    caster->solid = true;
    Entity* wall = AddBox(world, Local(0, 1, -3), {2, 2, 0.5f});
    RayHit hit;
    // The ray starts at height 1.2 on the caster's axis, inside its cylinder of 0 to 1.65. Callers
    // that cast from a body therefore have to leave that body out through the filter.
    ASSERT_TRUE(world.RayCast(RayFrom(0, 1.2f, 0, 0, 0, -1), 10, hit, 0));
    EXPECT_EQ(hit.id, caster->id) << "starting inside: struck at once with no normal";
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.normalZ, 0);
    ASSERT_TRUE(world.RayCast(RayFrom(0, 1.2f, 0, 0, 0, -1), 10, hit, MakeQueryFilter(caster->id, QueryMode::Everything)));
    EXPECT_EQ(hit.id, wall->id);
    // The flag applies even in the mode that takes everything, so the ray now passes the wall too.
    wall->rayHittable = false;
    EXPECT_FALSE(world.RayCast(RayFrom(0, 1.2f, 0, 0, 0, -1), 10, hit, MakeQueryFilter(caster->id, QueryMode::Everything)));
}

TEST(ShapeEntities, StructuresAndRocksAnswerWithTheirOwnTests) {
    World world;
    auto* hall = Add<testing::TestStructure>(world);
    hall->SetPosition(Local(0, 0, 0));
    hall->SetScale({10, 4, 10});
    // The platform covers x from 2 to 4, z from -1 to 1 and heights from 0 to 1. The rest of the
    // hall's 10 by 4 by 10 collider is empty.
    hall->parts = {{{3, 0.5f, 0}, {2, 1, 2}}};  // one low platform east of the centre
    Entity* mover = AddMover(world, Local(0, 1.65f, 0));
    EXPECT_FALSE(world.IsBlockedAt(mover->id, mover->position, false)) << "inside the collider, clear of every part";
    EXPECT_TRUE(world.IsBlockedAt(mover->id, Local(3, 1.65f, 0), false));
    float top = 0;
    // The support height is the top of the part under the spot, 0.5 + 0.5 = 1. Where no part is
    // underneath, the call returns false.
    ASSERT_TRUE(world.StructureSupportHeight(Local(3, 0, 0.5f), 0.25f, top));
    EXPECT_EQ(top, 1.0f);
    EXPECT_FALSE(world.StructureSupportHeight(Local(0, 0, 0), 0.25f, top));
    // Parts turn with the structure, so the platform's centre moves from (3, 0) to (0, -3) and the
    // old spot becomes free.
    hall->SetYaw(90);  // the part swings to the north (-z)
    EXPECT_FALSE(world.IsBlockedAt(mover->id, Local(3, 1.65f, 0), false));
    EXPECT_TRUE(world.IsBlockedAt(mover->id, Local(0, 1.65f, -3), false));
    RayHit hit;
    ASSERT_TRUE(world.RayCast(RayFrom(0, 0.5f, 0, 0, 0, -1), 10, hit, 1));
    EXPECT_EQ(hit.id, hall->id);
    // The turned platform covers z from -4 to -2, so the ray from the centre meets it after 2.
    EXPECT_FLOAT_EQ(hit.distance, 2);
    EXPECT_EQ(hall->sweeps, 1);

    auto* rock = Add<testing::TestRock>(world, 1.0f);
    rock->SetPosition(Local(20, 1, 0));
    // The rock is a ball of radius 1. A mover 1.2 from its centre is within 1 + 0.25, while one at
    // (1, 1) is about 1.41 away and clear.
    EXPECT_TRUE(world.IsBlockedAt(mover->id, Local(20, 1.65f, 1.2f), false));
    EXPECT_FALSE(world.IsBlockedAt(mover->id, Local(21, 1.65f, 1), false)) << "the box corner is off the ball";
    ASSERT_TRUE(world.RayCast(RayFrom(20, 1, 5, 0, 0, -1), 10, hit, 1));
    EXPECT_EQ(hit.id, rock->id);
    EXPECT_FLOAT_EQ(hit.distance, 4);
    // The nearest corner of this box is 0.8 from the centre on each axis, about 1.39 in all, so it
    // is inside the rock's bounding box but outside the ball.
    EXPECT_EQ(world.OverlapBox(1, Around(20.9f, 1.9f, 0.9f, 0.1f), {0, 0}).size(), 0u);
}

TEST(IsTouchedByMobile, OnlyOtherMobileCylindersCount) {
    World world;
    // The slab's face is 0.15 from its centre line, so a mover touches it while its axis is closer
    // than 0.15 + 0.25 = 0.4. The body at 0.3 does, and at 0.45 it does not.
    Entity* slab = AddBox(world, Local(0, 1, 0), {4, 2, 0.3f});
    slab->SetColliderShape(ColliderShape::YawBox);
    Entity* post = AddBox(world, Local(0.5f, 1, 0.3f), {0.4f, 2, 0.4f});  // overlapping, but not mobile
    // The post reaches into the slab but is not mobile, and the slab does not count itself.
    EXPECT_FALSE(world.IsTouchedByMobile(*slab));
    Entity* body = AddMover(world, Local(0, 1.65f, 0.3f));
    EXPECT_TRUE(world.IsTouchedByMobile(*slab));
    body->SetPosition(Local(0, 1.65f, 0.45f));  // clear of the slab's face
    EXPECT_FALSE(world.IsTouchedByMobile(*slab));
    (void)post;
}

}  // namespace
}  // namespace vantrel
