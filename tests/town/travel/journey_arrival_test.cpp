/*
 * Checks where a traveller is set down at the end of a journey. ArrivalCandidate lists the points
 * to try, the arrival point first and then rings around it, and FindJourneyArrival returns a point
 * where the body can stand, or nothing. The fixture supplies a flat world at height 0, and the
 * tests add boxes, water or missing tiles before they search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "core/world/static_box.h"
#include "core/world/world.h"
#include "tests/core/collision_fixtures.h"
#include "town/travel/journey_arrival.h"

namespace vantrel {
namespace {

using testing::Local;

class JourneyArrivalTest : public ::testing::Test {
protected:
    JourneyArrivalTest() {
        world_.groundHeight = [](const WorldPosition&) { return 0.0f; };
        // The body starts about 56 units from the arrival point, so it does not stand at the spot
        // being searched.
        body_ = testing::AddMover(world_, Local(50, 1.655f, 50), EntityType::PlayerBody);
    }

    std::optional<WorldPosition> Find(const WorldPosition& arrival) {
        return FindJourneyArrival(world_, body_->id, arrival, terrain_);
    }

    // The box is 2 high and centred at height 1, so it stands on the ground.
    void Block(float x, float z, float side) { world_.AddStaticBox(testing::Wall(Local(x, 1.0f, z), {side, 2, side})); }

    World world_;
    Entity* body_ = nullptr;
    ArrivalTerrain terrain_;
};

TEST(ArrivalCandidates, RingsOfSixteen) {
    const WorldPosition centre = Local(10, 0, 10);
    EXPECT_EQ(*ArrivalCandidate(centre, 0), centre);
    struct Case {
        int i;
        double radius, angle;
    };
    const double step = 2.0 * std::acos(-1.0) / 16.0;
    // Sixteen steps of 22.5 degrees make a ring, and each ring is 1.5 wider than the last.
    // Candidate 68 is in the fifth ring, at radius 1 + 4 * 1.5 = 7, and 68 mod 16 gives 4 steps.
    for (const Case& c : {Case{1, 1.0, step}, Case{16, 1.0, 0.0}, Case{17, 2.5, step}, Case{33, 4.0, step},
                          Case{64, 5.5, 0.0}, Case{80, 7.0, 0.0}, Case{68, 7.0, 4 * step}}) {
        const WorldPosition p = *ArrivalCandidate(centre, c.i);
        EXPECT_NEAR(p.WorldX() - 10.0, c.radius * std::cos(c.angle), 1e-4) << c.i;
        EXPECT_NEAR(p.WorldZ() - 10.0, c.radius * std::sin(c.angle), 1e-4) << c.i;
    }
}

TEST_F(JourneyArrivalTest, FreeArrivalPointStandsOnTheGround) {
    const std::optional<WorldPosition> at = Find(Local(10, 0, 10));
    ASSERT_TRUE(at);
    EXPECT_EQ(at->WorldX(), 10.0);
    EXPECT_EQ(at->WorldZ(), 10.0);
    EXPECT_FLOAT_EQ(at->localY, 1.655f);
}

TEST_F(JourneyArrivalTest, BlockedCentreMovesToTheFirstFreeCandidate) {
    Block(10, 10, 1.0f);  // covers the centre; the first ring still touches it
    const std::optional<WorldPosition> at = Find(Local(10, 0, 10));
    ASSERT_TRUE(at);
    const double r = std::hypot(at->WorldX() - 10.0, at->WorldZ() - 10.0);
    EXPECT_GT(r, 0.9);
    EXPECT_FALSE(world_.IsBlockedAt(body_->id, *at, false));
}

TEST_F(JourneyArrivalTest, JettyOverWaterCountsAsGround) {
    terrain_.waterLevel = [](const WorldPosition&) { return 0.0f; };
    // The ground lies at the water level: everything is wet ...
    EXPECT_FALSE(Find(Local(10, 0.5f, 10)));
    // ... but a deck whose top is within 0.6 of the arrival height carries the traveller.
    world_.AddStaticBox(testing::Wall(Local(10, 0.25f, 10), {2, 0.5f, 20}));
    const std::optional<WorldPosition> at = Find(Local(10, 0.5f, 10));
    ASSERT_TRUE(at);
    // The deck is centred at 0.25 and 0.5 thick, so its top is at 0.5. Seen from 1.2 below, that
    // top is 0.7 down, beyond the 0.6 limit.
    EXPECT_FLOAT_EQ(at->localY, 0.5f + 1.655f);
    // A deck too far below the arrival height does not count.
    EXPECT_FALSE(Find(Local(10, 1.2f, 10)));
}

TEST_F(JourneyArrivalTest, UnloadedOrEverywhereBlockedFindsNothing) {
    terrain_.isResident = [](TileCoord tile) { return !(tile == TileCoord{0, 0}); };
    EXPECT_FALSE(Find(Local(10, 0, 10)));
    // An empty function counts every tile as loaded, so only the box can cause the next failure.
    terrain_.isResident = {};
    // The box reaches 10 units each way from the centre, past the 7-unit ring tested above.
    Block(10, 10, 20.0f);
    EXPECT_FALSE(Find(Local(10, 0, 10)));
}

}  // namespace
}  // namespace vantrel
