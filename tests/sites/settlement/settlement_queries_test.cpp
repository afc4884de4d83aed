/*
 * Asks a finished settlement world about points on the ground: which building or field is there,
 * whether it lies inside the walls, how it is surfaced and whether a prop may stand on it. The
 * Queries tests share one generated world, built once, so they have to leave it unchanged. Where a
 * QueriesByHand test needs a world, it fills an empty one and calls IndexTiles after placing
 * settlements and before the first query.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

class Queries : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world_ = new SettlementWorld(testing::SmallWorld()); }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    static inline SettlementWorld* world_ = nullptr;
};

TEST_F(Queries, Lookups) {
    EXPECT_EQ(world_->FindBuilding(0), nullptr);
    for (size_t i = 0; i < world_->buildings.size(); ++i) {
        // Comparing addresses shows that the result points into buildings itself and that no two
        // ids are equal, as a duplicate could match only one of its slots.
        ASSERT_EQ(world_->FindBuilding(world_->buildings[i].id), &world_->buildings[i]);
    }
    const std::vector<uint64_t>& far = world_->BuildingsInTile({900, 900});
    EXPECT_TRUE(far.empty());
    EXPECT_EQ(&far, &world_->BuildingsInTile({-900, 3}));  // one shared empty list
    // Every building is registered for the tile of its own position.
    for (size_t i = 0; i < world_->buildings.size(); ++i) {
        const auto& listed = world_->BuildingsInTile(world_->buildings[i].position.Tile());
        EXPECT_NE(std::find(listed.begin(), listed.end(), i), listed.end()) << i;
    }
}

TEST_F(Queries, CityWalls) {
    const double h = kCityHalfExtent;
    // The walls form a square with its edge included: a corner, about 1.41 h from the centre, is
    // inside, while 0.01 past one side is not.
    EXPECT_TRUE(world_->IsInsideCityWalls(At(h, -h)));
    EXPECT_FALSE(world_->IsInsideCityWalls(At(h + 0.01, 0)));
    EXPECT_FALSE(world_->IsInsideCityWalls(At(600, 40)));  // a village
    // An un-normalised position still finds its city: tile 5, local -630 is world x 10.
    WorldPosition loose;
    loose.tileX = 5;
    loose.localX = -630.0f;
    loose.localZ = 3.0f;
    EXPECT_TRUE(world_->IsInsideCityWalls(loose));
}

TEST_F(Queries, StreetSurfaces) {
    const Settlement& city = world_->settlements[0];
    // The square lies well away from every yard: paved.
    EXPECT_EQ(world_->StreetSurfaceAt(At(1, 1)), 2);
    // Deep inside a yard: bare ground.
    const SettlementYard& yard = city.yards[0];
    EXPECT_EQ(world_->StreetSurfaceAt(yard.centre), 0);
    // Just inside the wall everything is paved; just outside only streets count.
    EXPECT_EQ(world_->StreetSurfaceAt(At(kCityHalfExtent - 0.05, -30)), 2);
    // Only paving is ruled out here, since a street outside the wall may give another value.
    EXPECT_NE(world_->StreetSurfaceAt(At(kCityHalfExtent + 0.05, -30)), 2);
    // A village square is trodden ground; far from anything, none.
    EXPECT_EQ(world_->StreetSurfaceAt(At(600, 40)), 1);
    EXPECT_EQ(world_->StreetSurfaceAt(At(2000, 2000)), 0);
    // The stable's paddock is trodden.
    const SettlementBuilding& stable = world_->buildings[static_cast<size_t>(city.stableIndex)];
    EXPECT_EQ(world_->StreetSurfaceAt(stable.paddockCentre), 1);
}

TEST_F(Queries, YardsAndFields) {
    const Settlement& city = world_->settlements[0];
    const SettlementYard& yard = city.yards[0];
    EXPECT_TRUE(world_->IsYardSquare(yard.centre, 0.0f));
    // The second argument is the room needed around the point: in a yard 12 wide, 5 fits and 6.6
    // goes over the edge.
    EXPECT_TRUE(world_->IsYardSquare(yard.centre, yard.width / 2.0f - 1.0f));
    EXPECT_FALSE(world_->IsYardSquare(yard.centre, yard.width / 2.0f + 0.6f));
    EXPECT_FALSE(world_->IsYardSquare(At(1, 1), 0.0f));
    const Settlement& village = world_->settlements[1];
    ASSERT_FALSE(village.farmFields.empty());
    const FarmField& field = village.farmFields[0];
    EXPECT_EQ(world_->FindFarmFieldAt(field.centre, 0.0f), &field);
    // For fields the margin works the other way and widens the match: a point 0.5 past the edge is
    // missed with 0 and found with 0.5.
    const WorldPosition beside = At(field.centre.WorldX() + field.width / 2.0 + 0.5, field.centre.WorldZ());
    EXPECT_EQ(world_->FindFarmFieldAt(beside, 0.0f), nullptr);
    EXPECT_EQ(world_->FindFarmFieldAt(beside, 0.5f), &field);
}

TEST_F(Queries, PlacementsOnSettlementGround) {
    const Settlement& city = world_->settlements[0];
    EXPECT_TRUE(world_->IsPlacementBlocked(At(1, 1), 0.5f, 0.0f));              // the square
    EXPECT_FALSE(world_->IsPlacementBlocked(city.yards[0].centre, 0.5f, 0.0f));  // wholly on a yard
    EXPECT_TRUE(world_->IsPlacementBlocked(city.yards[0].centre, 0.0f, 40.0f));  // wider than the yard
    const SettlementBuilding& house = world_->buildings[world_->settlements[1].buildingIndices.back()];
    EXPECT_TRUE(world_->IsPlacementBlocked(house.position, 0.2f, 0.0f));
    EXPECT_FALSE(world_->IsPlacementBlocked(At(2000, 2000), 3.0f, 0.0f));

    struct Prop {
        WorldPosition position;
        float radius;
        float width;
        int tag;
    };
    std::array<std::vector<Prop>, 4> layers;
    // The blocked prop sits between two free ones, so the tags checked below also show that the
    // survivors keep their order.
    layers[0] = {{At(2000, 2000), 1, 0, 1}, {At(1, 1), 1, 0, 2}, {At(2010, 2000), 1, 0, 3}};
    layers[3] = {{house.position, 0, 2, 4}};
    world_->RemoveBlockedPlacements(layers);
    ASSERT_EQ(layers[0].size(), 2u);
    EXPECT_EQ(layers[0][0].tag, 1);
    EXPECT_EQ(layers[0][1].tag, 3);
    EXPECT_TRUE(layers[3].empty());
}

TEST(QueriesByHand, LampClearanceAndQuays) {
    SettlementWorld world;
    Settlement hamlet;
    hamlet.siteKind = kSiteFieldlessVillage;
    hamlet.centre = At(5000, 5040);
    world.settlements.push_back(hamlet);
    world.streetLamps.push_back(At(5000, 5000));  // a lamp 40 from its centre
    world.IndexTiles();
    EXPECT_TRUE(world.IsPlacementBlocked(At(5000.34, 5000), 0.0f, 0.0f));  // 0.35 + 0.8 > 0.34
    // 1.2 is past the clearance of 0.35 + 0.8 = 1.15, so the point is free again.
    EXPECT_FALSE(world.IsPlacementBlocked(At(5001.2, 5000), 0.0f, 0.0f));
    world.settlements.clear();

    Settlement village;
    village.siteKind = kSiteVillage;
    village.centre = At(-3000, 1000);
    // The sign gives the side along z: with -1 the water lies towards smaller z, where the quay
    // and pier points are placed below.
    village.waterfrontSide = -1;
    village.waterfrontParcelDistance = 116.0f;
    world.settlements.push_back(village);
    // The index still describes the hamlet until it is rebuilt for the village.
    world.IndexTiles();
    const WorldPosition quay = At(-3000 + 5, 1000 - 62);
    const WorldPosition pier = At(-3000 + 1, 1000 - 120);
    const WorldPosition water = At(-3000 + 20, 1000 - 120);
    EXPECT_FALSE(world.IsOnQuayOrPier(quay, 0.0f));  // no detailed shaping: never
    // The query reads this flag when it is called, so switching it on needs no new IndexTiles.
    world.detailedShaping = true;
    EXPECT_TRUE(world.IsOnQuayOrPier(quay, 0.0f));
    EXPECT_TRUE(world.IsOnQuayOrPier(pier, 0.0f));
    EXPECT_FALSE(world.IsOnQuayOrPier(water, 0.0f));
    EXPECT_TRUE(world.IsOnQuayOrPier(water, 18.0f));
}

TEST(QueriesByHand, WornEdgeNoise) {
    // Well inside an edge it always passes; well outside it never does.
    int inside = 0, outside = 0, edge = 0;
    for (int i = 0; i < 400; ++i) {
        const WorldPosition p = At(i * 0.37, i * 0.53);
        // The third argument is the signed distance inside the edge; each pass adds 1 to the
        // count.
        inside += WornEdgeNoise(p, 99, 3.0, 1.5, 0.45);
        outside += WornEdgeNoise(p, 99, -3.0, 1.5, 0.45);
        edge += WornEdgeNoise(p, 99, 0.0, 1.5, 0.45);
    }
    EXPECT_EQ(inside, 400);
    EXPECT_EQ(outside, 0);
    // On the edge itself the noise decides, so the test accepts a wide band, from a quarter to
    // three quarters of the 400 points.
    EXPECT_GT(edge, 100);
    EXPECT_LT(edge, 300);
}

}  // namespace
}  // namespace vantrel
