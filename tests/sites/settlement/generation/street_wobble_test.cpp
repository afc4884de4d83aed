#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/generation/settlement_placement.h"
#include "sites/settlement/generation/street_wobble.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

SettlementWorld EmptySettlement(int32_t kind) {
    SettlementWorld world;
    Settlement s;
    s.siteKind = kind;
    s.centre = At(0, 0);
    world.settlements.push_back(s);
    return world;
}

// Signed sideways distance of p from the line a-b (positive to the street's left).
double Sideways(const WorldPosition& p, double ax, double az, double bx, double bz) {
    const double len = std::hypot(bx - ax, bz - az);
    return ((p.WorldX() - ax) * (bz - az) - (p.WorldZ() - az) * (bx - ax)) / len;
}

TEST(StreetWobble, PieceCounts) {
    SettlementWorld world = EmptySettlement(kSiteVillage);
    const Settlement& village = world.settlements[0];
    struct Case {
        double length;
        size_t pieces;
    };
    for (const Case& c : {Case{6.0, 1}, Case{6.5, 2}, Case{12.0, 2}, Case{60.0, 10}, Case{0.0, 1}}) {
        EXPECT_EQ(WobbleStreet(world, village, {At(10, 10), At(10 + c.length, 10), 4.0f}).size(), c.pieces)
            << c.length;
    }
    SettlementWorld cityWorld = EmptySettlement(kSiteCity);
    EXPECT_EQ(WobbleStreet(cityWorld, cityWorld.settlements[0], {At(0, 0), At(0, 100), 8.0f}).size(), 1u);
}

TEST(StreetWobble, SwaysWithinLimitsAndKeepsItsEnds) {
    SettlementWorld world = EmptySettlement(kSiteVillage);
    const StreetSegment street{At(-30, 5), At(30, 5), 4.0f};
    const auto pieces = WobbleStreet(world, world.settlements[0], street);
    ASSERT_EQ(pieces.size(), 10u);
    EXPECT_EQ(pieces.front().a, street.a);
    EXPECT_NEAR(pieces.back().b.WorldX(), 30.0, 1e-4);
    EXPECT_NEAR(pieces.back().b.WorldZ(), 5.0, 1e-4);
    double largest = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const double side = Sideways(pieces[i].b, -30, 5, 30, 5);
        largest = std::fmax(largest, std::fabs(side));
        EXPECT_LE(std::fabs(side), 0.55);
        if (i < 4) {
            EXPECT_GT(side, 0.0) << i;  // first half to one side
        } else if (i >= 5 && i < 9) {
            EXPECT_LT(side, 0.0) << i;  // second half to the other
        }
        if (i + 1 < pieces.size()) {
            EXPECT_EQ(pieces[i].b, pieces[i + 1].a);
        }
    }
    EXPECT_GT(largest, 0.5);
    EXPECT_NEAR(Sideways(pieces[4].b, -30, 5, 30, 5), 0.0, 1e-4);  // t = 0.5
}

TEST(StreetWobble, StaysStraightBesideABuilding) {
    SettlementWorld world = EmptySettlement(kSiteVillage);
    SettlementBuilding house;
    house.position = At(-18, 1.3);  // x -28..-8, its edge at z = 2.8: 2.2 below the street line
    house.width = 20.0f;
    house.depth = 3.0f;
    SettlementWorld::InnWish inn;
    world.settlements[0].seed = 3;
    world.AddBuilding(0, house, inn);
    const auto pieces = WobbleStreet(world, world.settlements[0], {At(-30, 5), At(30, 5), 4.0f});
    ASSERT_EQ(pieces.size(), 10u);
    // Swaying toward the house (to -z) by more than 0.2 would touch it grown by
    // half the street's width: those points stay on the line.
    EXPECT_NEAR(Sideways(pieces[0].b, -30, 5, 30, 5), 0.127, 1e-3);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(Sideways(pieces[static_cast<size_t>(i)].b, -30, 5, 30, 5), 0.0, 1e-4);
    EXPECT_LT(Sideways(pieces[6].b, -30, 5, 30, 5), -0.3);
}

TEST(DoorPaths, StartWithTheStubFromTheDoor) {
    const SettlementWorld world(testing::SmallWorld());
    for (const Settlement& s : world.settlements) {
        if (s.siteKind == kSiteCity) continue;
        int withPath = 0, withInterior = 0;
        for (uint64_t i : s.buildingIndices) {
            const SettlementBuilding& b = world.buildings[i];
            if (!b.HasInterior() || b.kind == kBuildingShop) continue;
            ++withInterior;
            const WorldPosition stub = b.DoorstepPoint(0.1f);
            for (size_t k = 0; k < s.streets.size(); ++k) {
                if (!(s.streets[k].a == stub)) continue;
                ++withPath;
                EXPECT_FLOAT_EQ(s.streets[k].width, 2.0f);
                EXPECT_EQ(s.streets[k].b, b.DoorstepPoint(1.35f));
                ASSERT_LT(k + 1, s.streets.size());
                EXPECT_EQ(s.streets[k + 1].a, b.DoorstepPoint(1.35f));
                break;
            }
        }
        EXPECT_EQ(withPath, withInterior) << s.name;
    }
}

// A house whose door faces away from the only street: the straight way runs
// through the house itself, so a village routes the path around its corners
// to the street, and a city gives the house no path at all.
TEST(DoorPaths, RouteAroundTheHouseToTheStreetOrNoneInACity) {
    for (int32_t kind : {kSiteVillage, kSiteCity}) {
        SettlementWorld world = EmptySettlement(kind);
        world.settlements[0].streets.push_back({At(-40, 30), At(40, 30), 4.0f});
        SettlementBuilding house;
        house.position = At(0, 0);
        house.width = 8.0f;
        house.depth = 8.0f;
        SettlementWorld::InnWish inn;
        world.AddBuilding(0, house, inn);
        const SettlementWorldInput input;
        settlement_generation::GenerationContext context{world, input, {}};
        settlement_generation::RunPathPass(context, 0);

        const Settlement& s = world.settlements[0];
        const SettlementBuilding& built = world.buildings[s.buildingIndices[0]];
        const WorldPosition stub = built.DoorstepPoint(0.1f);
        const auto first = std::find_if(s.streets.begin(), s.streets.end(),
                                        [&](const StreetSegment& street) { return street.a == stub; });
        if (kind == kSiteCity) {
            EXPECT_EQ(first, s.streets.end());
            EXPECT_EQ(s.streets.size(), 1u);
            continue;
        }
        ASSERT_NE(first, s.streets.end());
        EXPECT_EQ(first->b, built.DoorstepPoint(1.35f));
        // Around the corners: at least two legs after the stub, joined end to
        // start, clear of the house, ending on the street.
        ASSERT_GE(s.streets.end() - first, 3);
        double length = 0.0;
        for (auto it = first; it != s.streets.end(); ++it) {
            EXPECT_FLOAT_EQ(it->width, 2.0f);
            if (it != first) {
                EXPECT_EQ(it->a, (it - 1)->b);
                EXPECT_TRUE(IsSegmentClearOfPlots(world, s, it->a, it->b, 0.9f));
                length += WorldPosition::PlanarDistance(it->a, it->b);
            }
        }
        EXPECT_NEAR(s.streets.back().b.WorldZ(), 30.0, 0.6);
        // Round one side of the house: about 40 units, where the far side
        // would be nearer 60.
        EXPECT_LT(length, 42.0);
    }
}

}  // namespace
}  // namespace vantrel
