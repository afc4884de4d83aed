#include <gtest/gtest.h>

#include "core/math/hash.h"
#include "sites/building/building_interior_layout.h"
#include "town/survival/jail_cell.h"

namespace vantrel {
namespace {

// A keep whose first room runs x -5..5 and z -6..4: the cell strip is
// z -6..-3, one unit of slack takes it to -2.
BuildingInterior Keep() {
    BuildingInterior interior;
    interior.rooms.push_back({-5.0f, -6.0f, 5.0f, 4.0f, 0.0f});
    interior.rooms.push_back({-5.0f, -6.0f, 5.0f, 4.0f, 4.0f});
    return interior;
}

WorldPosition At(float x, float y, float z) {
    WorldPosition p;
    p.localX = x;
    p.localY = y;
    p.localZ = z;
    return p;
}

TEST(JailCell, ArrivalAndPrisonBedLieInTheFirstRoomsFrontStrip) {
    const BuildingInterior keep = Keep();
    WorldPosition arrival;
    ASSERT_TRUE(CellArrivalPoint(keep, arrival));
    EXPECT_EQ(arrival.Tile(), (TileCoord{0, 0}));
    EXPECT_FLOAT_EQ(arrival.localX, 0.0f);
    EXPECT_FLOAT_EQ(arrival.localY, -2.35f);
    EXPECT_FLOAT_EQ(arrival.localZ, -4.5f);

    WorldPosition bed;
    ASSERT_TRUE(PrisonBedPosition(keep, bed));
    EXPECT_FLOAT_EQ(bed.localX, -2.0f);
    EXPECT_FLOAT_EQ(bed.localY, -4.0f);
    EXPECT_FLOAT_EQ(bed.localZ, -4.5f);

    EXPECT_EQ(PrisonBedId(0x1234), HashMix64(0x1234 ^ TagValue("PRISBED")) | 1u);

    BuildingInterior roomless;
    EXPECT_FALSE(CellArrivalPoint(roomless, arrival));
    EXPECT_FALSE(PrisonBedPosition(roomless, bed));
    EXPECT_FALSE(IsWithinCell(roomless, At(0.0f, -2.35f, -4.5f)));
}

TEST(JailCell, OneUnitOfSlackBeyondTheStripAndNothingAboveTheBasement) {
    const BuildingInterior keep = Keep();
    struct Case {
        float y, z;
        bool held;
    };
    for (const Case c : {Case{-2.35f, -4.5f, true},   // the arrival
                         Case{-2.35f, -2.01f, true},  // less than a unit beyond the strip's edge at -3
                         Case{-2.35f, -2.0f, true},   // exactly the slack
                         Case{-2.35f, -1.99f, false},
                         Case{-2.0f, -4.5f, true},    // eye at -2 still counts as the basement
                         Case{-1.99f, -4.5f, false},  // upstairs
                         Case{1.65f, -4.5f, false}}) {
        EXPECT_EQ(IsWithinCell(keep, At(0.0f, c.y, c.z)), c.held) << c.y << " " << c.z;
    }
}

}  // namespace
}  // namespace vantrel
