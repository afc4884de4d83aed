/*
 * Drives World::MoveEntity through a whole walk. A request is checked first, then its input is
 * normalised and turned by the yaw, and the distance (4.2 times speed times factor) is cut into
 * short sub-steps. Sub-steps slide along static boxes and structures and may follow the ground or
 * step up. Most speeds below are written as distance / 4.2, so that the expected travel can be
 * read off directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/world/world.h"
#include "tests/core/collision_fixtures.h"

namespace vantrel {
namespace {

using testing::Add;
using testing::AddMover;
using testing::Local;
using testing::Wall;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Every slide asks the ground height twice when walking on the ground (once
// to stand the blocking test on it, once to set the new height), so the
// calls count the sub-steps.
TEST(MoveEntity, SubStepsAreAtMostEightHundredthsOfAUnit) {
    struct Case {
        float speed;
        float factor;
        int steps;
        float moved;
    };
    // One unit needs 1 / 0.08 = 12.5, so 13 sub-steps, while 0.08 just fits into one. A factor of
    // 0 still runs one sub-step, which moves nothing but sets the height.
    const Case cases[] = {
        {1.0f / 4.2f, 1.0f, 13, 1.0f},
        {0.08f / 4.2f, 1.0f, 1, 0.08f},
        {1.0f, 0.0f, 1, 0.0f},
    };
    for (const Case& c : cases) {
        World world;
        int calls = 0;
        world.groundHeight = [&](const WorldPosition&) {
            ++calls;
            return 2.0f;
        };
        Entity* mover = AddMover(world, Local(0, 10, 0));
        world.MoveEntity(mover->id, 1, 0, c.speed, c.factor, true);
        // Two slides per sub-step with two height queries each make four calls: 52 for the first
        // case and 4 for the others.
        EXPECT_EQ(calls, 4 * c.steps) << "speed " << c.speed << " factor " << c.factor;
        EXPECT_NEAR(mover->position.localZ, -c.moved, 1e-5) << "yaw 0 walks forward along -z";
        EXPECT_NEAR(mover->position.localX, 0, 1e-6);
        // An entity's position lies 1.65 above its feet, so ground at 2.0 gives 3.65.
        EXPECT_FLOAT_EQ(mover->position.localY, 2.0f + 1.65f) << "set onto the ground, even when not moving";
    }
}

TEST(MoveEntity, InvalidRequestsLeaveTheEntityAlone) {
    World world;
    Entity* mover = AddMover(world, Local(1, 2, 3));
    Entity* statue = testing::AddBox(world, Local(10, 0, 0), {1, 1, 1});
    const WorldPosition start = mover->position;
    struct Case {
        EntityID id;
        float forward, right, speed, factor;
    };
    // A negative factor is refused, unlike the factor 0 of the test above, which is a valid
    // request for no travel.
    const Case cases[] = {
        {statue->id, 1, 0, 1, 1},  // not mobile
        {999, 1, 0, 1, 1},         {mover->id, 0, 0, 1, 1},    {mover->id, kNaN, 0, 1, 1},
        {mover->id, 1, 0, 0, 1},   {mover->id, 1, 0, kNaN, 1}, {mover->id, 1, 0, 1, -0.5f},
        {mover->id, 1, 0, 1, kNaN}, {mover->id, 1, 0, 1e30f, 1},  // finite, but far too many sub-steps
    };
    for (const Case& c : cases) {
        world.MoveEntity(c.id, c.forward, c.right, c.speed, c.factor, false);
        EXPECT_EQ(mover->position, start);
        EXPECT_EQ(statue->position, Local(10, 0, 0));
    }
}

TEST(MoveEntity, TurnsWithYawAndNormalisesTheInput) {
    World world;
    Entity* mover = AddMover(world, Local(0, 1.65f, 0));
    mover->SetYaw(90);  // facing +x
    // The input (3, 4) has length 5 and becomes (0.6, 0.8), so a longer input does not walk
    // faster.
    world.MoveEntity(mover->id, 3, 4, 1.0f / 4.2f, 1, false);  // 3:4 forward:right, one unit in all
    EXPECT_NEAR(mover->position.localX, 0.6f, 1e-5);
    EXPECT_NEAR(mover->position.localZ, 0.8f, 1e-5) << "right of +x is +z";
}

TEST(MoveEntity, DiagonalWalkIntoAWallKeepsItsMotionAlongTheWall) {
    World world;
    // The body reaches 0.25 ahead of its position, so the face at -1.5 stops it at -1.25.
    world.AddStaticBox(Wall(Local(0, 1, -2), {40, 2, 1}));  // a wall parallel to x, face at z -1.5
    Entity* mover = AddMover(world, Local(0, 1.65f, 0));
    world.MoveEntity(mover->id, 1, 1, 4.0f / 4.2f, 1, false);  // 4 units forward-right
    EXPECT_NEAR(mover->position.localX, 4 / std::sqrt(2.0f), 1e-4) << "x motion kept whole";
    // The tolerance covers the gap that remains when a blocked sub-step is refused instead of
    // shortened to fit.
    EXPECT_NEAR(mover->position.localZ, -1.25f, 0.0801) << "stopped at the wall, less than a sub-step away";
    EXPECT_GE(mover->position.localZ, -1.25f);
}

TEST(MoveEntity, PlayerBodiesLogEachTileCrossing) {
    World world;
    std::vector<std::string> lines;
    world.logSink = [&](const std::string& line) { lines.push_back(line); };
    // Tiles are 128 units wide with local coordinates from -64 up to 64. Moving x from 63.9 to
    // 64.4 therefore gives -63.6 in tile 1, and moving z from -63.9 to -64.4 gives 63.6 in tile
    // -1.
    Entity* player = AddMover(world, Local(63.9f, 1.65f, -63.9f), EntityType::PlayerBody);
    Entity* wolf = AddMover(world, Local(63.9f, 1.65f, 10), EntityType::Creature);
    world.MoveEntity(player->id, 0, 1, 0.5f / 4.2f, 1, false);
    // The wolf crosses the same border but is no player body, so no line of its own may appear in
    // the log.
    world.MoveEntity(wolf->id, 0, 1, 0.5f / 4.2f, 1, false);
    EXPECT_EQ(wolf->position.tileX, 1);
    world.MoveEntity(player->id, 1, 0, 0.5f / 4.2f, 1, false);
    EXPECT_EQ(lines, (std::vector<std::string>{"Player tile changed (0,0) -> (1,0)",
                                               "Player tile changed (1,0) -> (1,-1)"}));
    EXPECT_NEAR(player->position.localX, -63.6f, 1e-4);
    EXPECT_NEAR(player->position.localZ, 63.6f, 1e-4);
}

TEST(MoveEntity, GroundFollowingClimbsGentleSlopesOnly) {
    World world;
    world.groundFollow = true;
    world.groundHeight = [](const WorldPosition& p) { return p.localX > 2.0f ? 0.2f : 0.0f; };
    Entity* mover = AddMover(world, Local(0, 1.65f, 0));
    mover->SetYaw(90);
    world.MoveEntity(mover->id, 1, 0, 3.0f / 4.2f, 1, false);
    EXPECT_NEAR(mover->position.localX, 3, 1e-4);
    // The extra 0.002 is a small clearance kept above the ground.
    EXPECT_FLOAT_EQ(mover->position.localY, 0.2f + 1.65f + 0.002f) << "stepped up 0.2";

    // The rise is now 1.0 - 0.2 = 0.8. It does not stop the walk, because ground height alone is
    // no obstacle; only the height stays as it was.
    world.groundHeight = [](const WorldPosition& p) { return p.localX > 4.0f ? 1.0f : 0.2f; };
    world.MoveEntity(mover->id, 1, 0, 2.0f / 4.2f, 1, false);
    EXPECT_NEAR(mover->position.localX, 5, 1e-4) << "too high to follow: it walks on at its own height";
    EXPECT_NEAR(mover->position.localY, 0.2f + 1.65f + 0.002f, 1e-5);
}

TEST(MoveEntity, WalkersOnStructuresStepAlongTheirSurfaces) {
    World world;
    auto* house = Add<testing::TestStructure>(world);
    house->SetScale({12, 3, 12});
    // Each part is a centre and a size. The tops lie at 1.0, 1.2 and 2.5 and the parts meet at x 2
    // and x 6, so the walker meets a rise of 0.2 and then one of 1.3.
    house->parts = {{{0, 0.5f, 0}, {4, 1, 4}}, {{4, 0.6f, 0}, {4, 1.2f, 4}}, {{8, 1.25f, 0}, {4, 2.5f, 4}}};
    Entity* mover = AddMover(world, Local(0, 1 + 1.65f, 0));  // feet on the first part's top
    mover->SetYaw(90);
    world.MoveEntity(mover->id, 1, 0, 3.0f / 4.2f, 1, false);
    EXPECT_NEAR(mover->position.localX, 3, 1e-4);
    EXPECT_FLOAT_EQ(mover->position.localY, 1.2f + 1.65f + 0.003f) << "up the 0.2 step";
    world.MoveEntity(mover->id, 1, 0, 3.0f / 4.2f, 1, false);
    // The third part begins at x 6, and 6 - 0.25 is the furthest the position can get.
    EXPECT_NEAR(mover->position.localX, 5.75f, 0.0801) << "the 1.3 step is a wall";
}

}  // namespace
}  // namespace vantrel
