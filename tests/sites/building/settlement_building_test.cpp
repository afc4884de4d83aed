/*
 * Checks the geometry, naming and shell parts of SettlementBuilding on hand-filled records,
 * without a world or a generated settlement. Box supplies position, size and rotation, and a test
 * then sets the few other fields its question needs. Where a result depends on hashing the id, the
 * tests run over ranges of ids and look at the spread of results. They share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sites/building/settlement_building.h"
#include "tests/sites/settlement_fixture.h"

namespace vantrel {
namespace {

using testing::At;

// Fields not passed in keep their defaults, so a test that depends on id, kind, height or door
// offset must set it on the returned copy.
SettlementBuilding Box(double x, double z, float width, float depth, float rotation = 0.0f) {
    SettlementBuilding b;
    b.position = At(x, z);
    b.width = width;
    b.depth = depth;
    b.rotation = rotation;
    return b;
}

TEST(SettlementBuilding, HalfExtentsSwapAtQuarterTurns) {
    for (float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
        const SettlementBuilding b = Box(0, 0, 8, 12, rotation);
        const bool turned = rotation == 90.0f || rotation == 270.0f;
        EXPECT_FLOAT_EQ(b.HalfExtentX(), turned ? 6.0f : 4.0f) << rotation;
        EXPECT_FLOAT_EQ(b.HalfExtentZ(), turned ? 4.0f : 6.0f) << rotation;
    }
}

TEST(SettlementBuilding, FootprintOverlapIsStrict) {
    // Both half widths are 5 and the centres lie 10 apart, so the gap is exactly zero: touching is
    // not overlap until a margin is added.
    const SettlementBuilding a = Box(0, 0, 10, 10);
    const SettlementBuilding b = Box(10, 0, 10, 10);  // shares the edge at x = 5
    EXPECT_FALSE(a.FootprintsOverlap(b, 0.0));
    EXPECT_TRUE(a.FootprintsOverlap(b, 0.01));
    // Rotation swaps the extents used: 4 x 20 turned 90 reaches 10 along x.
    EXPECT_TRUE(Box(0, 0, 10, 10).FootprintsOverlap(Box(14.9, 0, 4, 20, 90), 0.0));
    EXPECT_FALSE(Box(0, 0, 10, 10).FootprintsOverlap(Box(15.0, 0, 4, 20, 90), 0.0));
}

TEST(SettlementBuilding, SegmentCrossesFootprint) {
    const SettlementBuilding b = Box(100, 100, 10, 6);  // x 95..105, z 97..103
    struct Case {
        double ax, az, bx, bz, margin;
        bool crosses;
    };
    // Unlike footprint overlap, this test counts touching as crossing. A margin grows the box on
    // each side, so margin 2 moves the z range from 97..103 to 95..105. In the last case the
    // segment's bounding box touches the footprint but the line is already at x = 88 when it
    // reaches z = 103, so comparing ranges alone would give the wrong answer.
    const Case cases[] = {
        {90, 100, 110, 100, 0, true},     // straight through
        {90, 110, 110, 110, 0, false},    // passes above
        {90, 105, 110, 105, 2, true},     // along the grown edge (z = 105): touching counts
        {90, 105.01, 110, 105.01, 2, false},
        {100, 90, 100, 96.9, 0, false},   // stops short
        {100, 90, 100, 97, 0, true},      // ends on the edge
        {100, 100, 100, 100, 0, true},    // a point inside
        {80, 80, 120, 120, 0, true},      // diagonal
        {80, 95, 95, 110, 0, false},      // diagonal missing the corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.SegmentCrossesFootprint(At(c.ax, c.az), At(c.bx, c.bz), c.margin), c.crosses)
            << c.ax << "," << c.az << " -> " << c.bx << "," << c.bz << " margin " << c.margin;
    }
}

TEST(SettlementBuilding, DoorstepFacesAwayFromTheLocalMinusZFace) {
    struct Case {
        float rotation;
        double x, z;
    };
    // 8 x 10 building at the origin, door offset 1, 2 units in front.
    const Case cases[] = {{0, 1, -7}, {90, -7, -1}, {180, -1, 7}, {270, 7, 1}};
    // Unturned, the doorstep is at x = 1 and z = -(10 / 2 + 2) = -7. Each quarter turn maps (x, z)
    // to (z, -x), giving (-7, -1) at 90. The heading runs the opposite way to the rotation, and
    // fmod brings the 360 of an unturned building back to 0.
    for (const Case& c : cases) {
        SettlementBuilding b = Box(0, 0, 8, 10, c.rotation);
        b.doorOffset = 1.0f;
        b.position.localY = 6.0f;
        const WorldPosition door = b.DoorstepPoint(2.0f);
        EXPECT_NEAR(door.WorldX(), c.x, 1e-5) << c.rotation;
        EXPECT_NEAR(door.WorldZ(), c.z, 1e-5) << c.rotation;
        EXPECT_FLOAT_EQ(door.localY, 6.0f);
        EXPECT_FLOAT_EQ(b.HeadingDegrees(), std::fmod(360.0f - c.rotation, 360.0f));
    }
    // A doorstep across a tile border is normalised.
    SettlementBuilding edge = Box(0, 60, 8, 10, 180);
    // Turned 180 the door faces +z, so the doorstep is at 60 + 5 + 2 = 67, which must be carried
    // into tile 1.
    EXPECT_EQ(edge.DoorstepPoint(2.0f).tileZ, 1);
}

TEST(SettlementBuilding, DisplayNames) {
    SettlementBuilding b;
    b.id = 12345;
    b.kind = kBuildingTemple;
    b.customName = "Mercer Residence";
    EXPECT_EQ(b.DisplayName(), "Mercer Residence");
    // A custom name wins over the kind, so it has to go before the generated names can be seen.
    b.customName.clear();
    const std::string temple = b.DisplayName();
    EXPECT_EQ(temple.rfind("Temple of ", 0), 0u) << temple;
    b.kind = kBuildingGuildHall;
    EXPECT_EQ(b.DisplayName().rfind("Order of ", 0), 0u);
    b.kind = kBuildingInn;
    EXPECT_EQ(b.DisplayName().rfind("The ", 0), 0u);
    b.kind = kBuildingCastle;
    EXPECT_EQ(b.DisplayName(), "Castle");
    b.kind = kBuildingHouse;
    EXPECT_EQ(b.DisplayName(), "House");
    b.kind = kBuildingShop;
    const char* shops[] = {"General Store", "Blacksmith", "Potion Shop", "Clothes Shop", "Gem Store", "Horse Stable"};
    for (int32_t k = 0; k < 6; ++k) {
        b.shopKind = k;
        EXPECT_EQ(b.DisplayName(), shops[k]);
    }
    // Temple names come from the id's hash, over all twelve entries.
    bool hope = false;
    // The loop stops at the first match and leaves that id in b, which the interior seed check
    // below then uses.
    for (uint64_t id = 1; id < 400 && !hope; ++id) {
        b.kind = kBuildingTemple;
        b.id = id;
        hope = b.DisplayName() == "Temple of Hope";
    }
    EXPECT_TRUE(hope);
    EXPECT_EQ(b.InteriorSeed(), HashMix64(b.id ^ TagValue("INTERIOR")));
}

TEST(BuildingShell, WingsCoverTheFootprint) {
    int winged = 0;
    for (uint64_t id = 1; id <= 300; ++id) {
        SettlementBuilding b = Box(0, 0, 10, 12);
        b.id = id;
        const auto wings = b.ShapeWings();
        if (wings.size() == 1) continue;
        ++winged;
        ASSERT_EQ(wings.size(), 2u);
        // Wing x values are centres, so the outer edges lie half a width away; together the wings
        // must span the full width of 10, from -5 to 5.
        const float left = std::fmin(wings[0].x - wings[0].width / 2, wings[1].x - wings[1].width / 2);
        const float right = std::fmax(wings[0].x + wings[0].width / 2, wings[1].x + wings[1].width / 2);
        EXPECT_NEAR(left, -5.0f, 1e-5);
        EXPECT_NEAR(right, 5.0f, 1e-5);
        EXPECT_LT(wings[1].roofHeight, wings[0].roofHeight);
    }
    EXPECT_GT(winged, 150);  // about two in three
    EXPECT_LT(winged, 250);
    SettlementBuilding keep = Box(0, 0, 29, 25);
    keep.kind = kBuildingCastle;
    keep.sizeClass = 3;
    // A castle of this size stays in one piece whatever its id, although ids decide the split for
    // the buildings above.
    for (uint64_t id = 1; id <= 20; ++id) {
        keep.id = id;
        EXPECT_EQ(keep.ShapeWings().size(), 1u);
    }
}

TEST(BuildingShell, BandsAndMerlons) {
    SettlementBuilding inn = Box(0, 0, 12, 12);
    inn.sizeClass = 1;
    inn.height = 8.0f;
    const auto bands = inn.StoreyBandParts();
    // Two storeys with four bands each: the first four are centred 0.14 below height 4 and the
    // next four 0.14 below height 8.
    ASSERT_EQ(bands.size(), 8u);
    EXPECT_FLOAT_EQ(bands[0].centreY, 3.86f);
    EXPECT_FLOAT_EQ(bands[4].centreY, 7.86f);
    SettlementBuilding house = Box(0, 0, 8, 8);
    house.height = 4.0f;
    EXPECT_TRUE(house.StoreyBandParts().empty());

    auto merlons = [](const SettlementBuilding& b) {
        int count = 0;
        for (const ShellBox& part : b.ShellParts()) {
            // Merlons are told apart from other shell boxes only by being exact 1.2 cubes, so
            // changing their size means changing this filter.
            if (part.sizeX == 1.2f && part.sizeY == 1.2f && part.sizeZ == 1.2f) ++count;
        }
        return count;
    };
    SettlementBuilding wall = Box(0, 0, 12, 4);
    wall.noInterior = 1;
    wall.height = 7.0f;
    // The spacing rule gives ceil(12 / 2.7) = 5 one way and ceil(4 / 2.7) = 2 the other.
    EXPECT_EQ(merlons(wall), 5 * 2);  // five along each long edge, two rows across
    SettlementBuilding tower = Box(0, 0, 4.8f, 4.8f);
    tower.noInterior = 1;
    tower.raisedFoundation = 1;
    tower.height = 11.0f;
    EXPECT_EQ(merlons(tower), 4);  // ceil(4.8 / 2.7) = 2 each way: the corners
}

}  // namespace
}  // namespace vantrel
