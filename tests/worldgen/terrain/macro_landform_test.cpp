#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/worldgen/fakes.h"
#include "worldgen/terrain/macro_landform.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {
namespace {

constexpr uint64_t kLandformSeed = 0x5EED0F3A11CE5EEDull;

TEST(MacroLandform, GridOuterRingLandmassesAndCells) {
    const MacroLandform a(kLandformSeed, 3);
    const MacroLandform b(kLandformSeed, 3);
    ASSERT_EQ(a.Cells().size(), 129u * 129u);
    for (size_t i = 0; i < a.Cells().size(); ++i) {
        ASSERT_EQ(std::memcmp(&a.Cells()[i].land, &b.Cells()[i].land, sizeof(float) * 3), 0) << i;
        ASSERT_EQ(a.Cells()[i].landmass, b.Cells()[i].landmass);
    }
    for (int k = 0; k < kLandformSize; ++k) {
        for (const auto& [c, r] : {std::pair{k, 0}, {k, 128}, {0, k}, {128, k}}) {
            EXPECT_EQ(a.Cell(c, r).land, 0.0f);
            EXPECT_EQ(a.Cell(c, r).climateClass, 0);
            EXPECT_EQ(a.Cell(c, r).landmass, 0);
        }
    }
    // Ids 1..count, first seen in index order; 4-connected land shares an id.
    ASSERT_GT(a.LandmassCount(), 0);
    int32_t highestSeen = 0;
    for (int r = 0; r < kLandformSize; ++r) {
        for (int c = 0; c < kLandformSize; ++c) {
            const LandformCell& cell = a.Cell(c, r);
            ASSERT_EQ(cell.landmass != 0, cell.land >= kLandThreshold);
            if (cell.landmass > highestSeen) {
                ASSERT_EQ(cell.landmass, highestSeen + 1);
                highestSeen = cell.landmass;
            }
            if (c + 1 < kLandformSize && cell.landmass != 0 && a.Cell(c + 1, r).landmass != 0) {
                ASSERT_EQ(cell.landmass, a.Cell(c + 1, r).landmass);
            }
            if (r + 1 < kLandformSize && cell.landmass != 0 && a.Cell(c, r + 1).landmass != 0) {
                ASSERT_EQ(cell.landmass, a.Cell(c, r + 1).landmass);
            }
        }
    }
    EXPECT_EQ(highestSeen, a.LandmassCount());

    // Islet outlines change from version 3; the main lobes do not.
    const MacroLandform v2(kLandformSeed, 2);
    EXPECT_EQ(v2.Cell(64, 64).land, a.Cell(64, 64).land);
}

TEST(MacroLandform, CellAtAndMask) {
    const MacroLandform l(kLandformSeed, 5);
    EXPECT_EQ(&l.CellAt(At(0.0, 0.0)), &l.Cell(64, 64));
    EXPECT_EQ(&l.CellAt(At(8300.0, 0.0)), &l.Cell(128, 64));  // off the map, within 65 tiles: edge cell
    EXPECT_EQ(&l.CellAt(At(20000.0, 0.0)), &l.Cell(0, 0));    // beyond 65 tiles: no coordinates
    EXPECT_EQ(&l.CellAt(At(63.0, -65.0)), &l.Cell(64, 63));   // nearest cell: 64 units is half a cell
    // At a cell centre the mask is that cell's land value.
    for (const auto& [c, r] : {std::pair{64, 64}, {40, 90}, {128, 128}, {0, 7}}) {
        EXPECT_FLOAT_EQ(l.MaskAt(2.0 * c / 128.0 - 1.0, 2.0 * r / 128.0 - 1.0), l.Cell(c, r).land);
    }
}

TEST(MacroLandform, ClimateClassBoundaries) {
    struct Case {
        float land, temperature, rainfall;
        uint8_t expected;
    };
    const Case cases[] = {
        {0.19f, 15.0f, 0.5f, 0}, {0.2f, 15.0f, 0.5f, 4},   {0.5f, -8.5f, 0.5f, 1}, {0.5f, -8.0f, 0.5f, 2},
        {0.5f, 5.0f, 0.5f, 3},   {0.5f, 15.0f, 0.2f, 6},   {0.5f, 25.0f, 0.3f, 7}, {0.5f, 15.0f, 0.3f, 5},
        {0.5f, 15.0f, 0.9f, 9},  {0.5f, 25.0f, 0.6f, 8},   {0.5f, 21.0f, 0.6f, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClimateClassOf(c.land, c.temperature, c.rainfall), c.expected)
            << c.land << " " << c.temperature << " " << c.rainfall;
    }
}

// A straight river from (0, 0) at level 4 to (100, 0) at level 2, width 10,
// and two overlapping lakes.
class HandMadeWater : public ::testing::Test {
protected:
    HandMadeWater() : landform(kLandformSeed, 3) {
        MacroLandformTestAccess::SetRivers(landform, {{At(0.0, 0.0, 4.0f), At(100.0, 0.0, 2.0f), 10.0f}});
        LandformLake first{At(-3000.0, 0.0), 7.0f, std::vector<float>(48, 100.0f)};
        LandformLake second{At(-2950.0, 0.0), 9.0f, std::vector<float>(48, 100.0f)};
        MacroLandformTestAccess::SetLakes(landform, {first, second});
    }
    MacroLandform landform;
};

TEST_F(HandMadeWater, RiverLevelsInterpolateAndClamp) {
    EXPECT_FLOAT_EQ(landform.RiverLevelAt(At(50.0, 3.0), 0.0f), 3.0f);
    EXPECT_FLOAT_EQ(landform.RiverLevelAt(At(-5.0, 0.0), 0.0f), 4.0f);  // beyond end A: t clamps to 0
    EXPECT_EQ(landform.RiverLevelAt(At(50.0, 12.0), 0.0f), kNoWater);     // outside the width
    EXPECT_FLOAT_EQ(landform.RiverLevelAt(At(50.0, 12.0), 5.0f), 3.0f);   // within width + margin
    EXPECT_EQ(landform.RiverLevelAt(At(50.0, 500.0), 1000.0f), kNoWater);  // tile not indexed
    EXPECT_EQ(landform.RiverLevelAt(WorldPosition{0, 0, NAN, 0.0f, 0.0f}, 0.0f), kNoWater);
}

TEST_F(HandMadeWater, LakesMatchOnTheShoreAndTheFirstWins) {
    EXPECT_EQ(landform.LakeLevelAt(At(-3100.0, 0.0), 0.0f), 7.0f);  // exactly on the shore radius
    EXPECT_EQ(landform.LakeLevelAt(At(-3101.0, 0.0), 0.0f), kNoWater);
    EXPECT_EQ(landform.LakeLevelAt(At(-3101.0, 0.0), 2.0f), 7.0f);
    EXPECT_EQ(landform.LakeLevelAt(At(-2960.0, 0.0), 0.0f), 7.0f);  // in both: the first listed
    EXPECT_EQ(landform.LakeLevelAt(At(-2860.0, 0.0), 0.0f), 9.0f);  // only in the second
    // Never beyond 300 + margin of a centre, whatever the radii.
    LandformLake huge{At(0.0, 5000.0), 1.0f, std::vector<float>(48, 1000.0f)};
    MacroLandformTestAccess::SetLakes(landform, {huge});
    EXPECT_EQ(landform.LakeLevelAt(At(0.0, 5299.0), 0.0f), 1.0f);
    EXPECT_EQ(landform.LakeLevelAt(At(0.0, 5301.0), 0.0f), kNoWater);
}

TEST_F(HandMadeWater, CarvingCutsTheChannelAndNeverRaises) {
    std::vector<float> heights(2048u * 2048u, 50.0f);
    heights[0] = -20.0f;
    landform.CarveRivers(heights, 3);
    EXPECT_EQ(heights[0], -20.0f);
    float lowest = 100.0f;
    for (float h : heights) {
        ASSERT_LE(h, 50.0f);
        lowest = std::min(lowest, h);
    }
    // A sample near x = 50, 4 units beside the centre line: 2 below the water,
    // rising 0.15 per unit beyond width - 12.
    const int c = static_cast<int>(std::round(50.0 / kMacroSampleSpacing + 1023.5));
    const double x = (c - 1023.5) * kMacroSampleSpacing;
    const double z = (1024 - 1023.5) * kMacroSampleSpacing;
    const double bed = 4.0 - 2.0 * (x / 100.0) - 2.0 + std::max(z - (10.0 - 12.0), 0.0) * 0.15;
    EXPECT_NEAR(heights[1024u * 2048u + c], bed, 1e-4);
    EXPECT_LT(lowest, 2.0f);
}

}  // namespace
}  // namespace vantrel
