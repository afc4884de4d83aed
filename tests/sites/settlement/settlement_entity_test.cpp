#include "sites/settlement/settlement_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/world/world.h"
#include "sites/settlement/settlement_geometry.h"
#include "tests/sites/building_fixtures.h"

namespace vantrel {
namespace {

using testing::MakeBuilding;

// A one-wing house 8 wide, 10 deep, walls 4, roof 3, floor at 2, at world (100, 50).
SettlementBuilding House(float rotation, uint8_t roofTurned) {
    SettlementBuilding b = MakeBuilding(kBuildingHouse, 0, 8.0f, 10.0f, 1);
    b.roofHeight = 3.0f;
    b.rotation = rotation;
    b.roofTurned = roofTurned;
    b.position = PositionAtWorld(100.0, 50.0, 2.0f);
    return b;
}

WorldPosition EntityAt(double x, double z, float y) { return PositionAtWorld(x, z, y); }

TEST(SettlementEntity, ColliderFollowsTheBuilding) {
    const SettlementEntity house(House(90.0f, 0));
    EXPECT_EQ(house.type, EntityType::Scenery);
    EXPECT_EQ(house.visual.kind, kVisualKindSettlementStructure);
    EXPECT_EQ(house.definitionId, "settlement_exterior");
    EXPECT_EQ(house.colliderShape, ColliderShape::YawBox);
    EXPECT_TRUE(house.collidable && house.solid);
    EXPECT_EQ(house.yaw, 90.0f);
    EXPECT_FLOAT_EQ(house.position.localY, 4.0f);  // floor 2 + half the walls
    EXPECT_EQ(house.scale, (Vec3{8.0f, 7.0f, 10.0f}));
    EXPECT_FLOAT_EQ(house.colliderOffset.y, 1.5f / 7.0f);
    ASSERT_EQ(house.PartBoxes().size(), 1u);
    EXPECT_FLOAT_EQ(house.PartBoxes()[0].centre.y, 0.0f);  // the wing's walls, centred on the entity

    SettlementBuilding tower = MakeBuilding(kBuildingCastle, 0, 6.0f, 6.0f, 1);
    tower.noInterior = 1;
    tower.raisedFoundation = 1;
    tower.style = kGateTowerStyle;
    tower.height = 11.0f;
    tower.foundationDepth = 3.0f;
    const SettlementEntity gate(tower);
    // Without an interior: 11 + 2 high, offset from 11 + 1.2; then the foundation.
    const float sy = 13.0f + 3.0f;
    EXPECT_FLOAT_EQ(gate.scale.y, sy);
    EXPECT_FLOAT_EQ(gate.colliderOffset.y, (13.0f * (0.2f / 12.2f) - 1.5f) / sy);
    EXPECT_EQ(gate.scale.x, 32.0f);
    EXPECT_EQ(gate.colliderOffset.x, 0.390625f);
    float h = 0.0f;
    EXPECT_FALSE(gate.GroundHeightAt(tower.position, 1.0f, h));
}

TEST(SettlementEntity, RoofSupportsFromEaveToRidge) {
    for (uint8_t turned : {0, 1}) {
        for (float rotation : {0.0f, 90.0f, 270.0f}) {
            SCOPED_TRACE(::testing::Message() << "turned " << int(turned) << " rotation " << rotation);
            const SettlementBuilding b = House(rotation, turned);
            const SettlementEntity house(b);
            // Local point (lx, lz) in the world.
            const double r = rotation * 3.14159265358979 / 180.0;
            auto world = [&](double lx, double lz) {
                return EntityAt(100.0 + lx * std::cos(r) + lz * std::sin(r), 50.0 - lx * std::sin(r) + lz * std::cos(r), 10.0f);
            };
            float h = 0.0f;
            ASSERT_TRUE(house.GroundHeightAt(turned ? world(1.0, 0.0) : world(0.0, 1.0), 0.0f, h));
            EXPECT_NEAR(h, 2.0f + 4.0f + 3.0f, 1e-4f);  // over the ridge
            const double eaveX = turned ? 1.0 : 4.0, eaveZ = turned ? 5.0 : 1.0;
            ASSERT_TRUE(house.GroundHeightAt(world(eaveX, eaveZ), 0.0f, h));
            EXPECT_NEAR(h, 2.0f + 4.0f, 1e-4f);  // at an eave
            // Half way down the slope, a disc of radius 1 reaches one unit up it.
            const double midX = turned ? 0.0 : 2.0, midZ = turned ? 2.5 : 0.0;
            ASSERT_TRUE(house.GroundHeightAt(world(midX, midZ), 1.0f, h));
            EXPECT_NEAR(h, 2.0f + 4.0f + 3.0f * (1.0f - (turned ? 1.5f / 5.0f : 1.0f / 4.0f)), 1e-4f);
            EXPECT_FALSE(house.GroundHeightAt(world(7.0, 0.0), 1.0f, h));
        }
    }
}

TEST(SettlementEntity, BlocksWallsAndRoofsButNotWhatStandsOnTop) {
    const SettlementEntity house(House(0.0f, 0));
    // A 1.8 body on the ground beside the 4-high wall, not touching it.
    EXPECT_FALSE(house.BlocksCylinder(EntityAt(100.0 + 4.5, 50.0, 2.0f), 0.4f, 1.8f));
    // Touching the wall.
    EXPECT_TRUE(house.BlocksCylinder(EntityAt(100.0 + 4.3, 50.0, 2.0f), 0.4f, 1.8f));
    // Hovering just outside the eave with its head in the roof's overhang zone.
    EXPECT_TRUE(house.BlocksCylinder(EntityAt(100.0 + 4.3, 50.0, 5.0f), 0.4f, 1.8f));
    // Standing on the ridge.
    EXPECT_FALSE(house.BlocksCylinder(EntityAt(100.0, 50.0, 9.0f), 0.4f, 1.8f));
    // Far away.
    EXPECT_FALSE(house.BlocksCylinder(EntityAt(130.0, 50.0, 2.0f), 0.4f, 1.8f));
}

Ray RayFrom(const WorldPosition& o, float dx, float dy, float dz) {
    Ray ray;
    ray.tile = o.Tile();
    ray.originX = o.localX;
    ray.originY = o.localY;
    ray.originZ = o.localZ;
    ray.dirX = dx;
    ray.dirY = dy;
    ray.dirZ = dz;
    return ray;
}

TEST(SettlementEntity, RaysStopOnSlopesAndGables) {
    SettlementEntity house(House(90.0f, 0));
    house.id = 7;
    RayHit hit;
    // Straight down onto the ridge (at the building's centre line).
    ASSERT_TRUE(house.SweepCircle(RayFrom(EntityAt(100.0, 50.0, 20.0f), 0.0f, -1.0f, 0.0f), 100.0f, hit));
    EXPECT_EQ(hit.id, 7u);
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);
    // Down onto a slope, 2 across the ridge on local +x (world -z at rotation 90).
    ASSERT_TRUE(house.SweepCircle(RayFrom(EntityAt(100.0, 48.0, 20.0f), 0.0f, -1.0f, 0.0f), 100.0f, hit));
    EXPECT_NEAR(hit.distance, 20.0f - 7.5f, 1e-4f);
    const float g = 3.0f / 4.0f, len = std::sqrt(1.0f + g * g);
    EXPECT_NEAR(hit.normalY, 1.0f / len, 1e-4f);
    EXPECT_NEAR(hit.normalZ, -g / len, 1e-4f);  // local +x faces world -z
    EXPECT_NEAR(hit.normalX, 0.0f, 1e-4f);
    // Level into the gable end (ridge along local z = world +x at rotation 90), between eave and ridge.
    ASSERT_TRUE(house.SweepCircle(RayFrom(EntityAt(130.0, 50.0, 7.0f), -1.0f, 0.0f, 0.0f), 100.0f, hit));
    EXPECT_NEAR(hit.distance, 30.0f - 5.0f, 1e-4f);
    EXPECT_NEAR(hit.normalX, 1.0f, 1e-4f);
    // Below the eaves the roof is not hit (walls are the parts' business); beyond reach nothing.
    EXPECT_FALSE(house.SweepCircle(RayFrom(EntityAt(130.0, 50.0, 4.0f), -1.0f, 0.0f, 0.0f), 100.0f, hit));
    EXPECT_FALSE(house.SweepCircle(RayFrom(EntityAt(100.0, 50.0, 20.0f), 0.0f, -1.0f, 0.0f), 5.0f, hit));
}

TEST(SettlementEntity, WorldQueriesSeeTheRoof) {
    World world;
    world.AddEntity(std::make_unique<SettlementEntity>(House(0.0f, 0)));
    float h = 0.0f;
    ASSERT_TRUE(world.StructureSupportHeight(EntityAt(100.0, 50.0, 0.0f), 0.3f, h));
    EXPECT_NEAR(h, 9.0f, 1e-4f);
    RayHit hit;
    ASSERT_TRUE(world.RayCast(RayFrom(EntityAt(100.0, 50.0, 30.0f), 0.0f, -1.0f, 0.0f), 100.0f, hit, 0));
    EXPECT_NEAR(hit.distance, 21.0f, 1e-3f);
}

}  // namespace
}  // namespace vantrel
