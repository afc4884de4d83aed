/*
 * Pins value noise to the tile hash at whole coordinates, then checks that the run classes, which
 * keep state between samples, return exactly what the plain functions do. The last test checks the
 * island mask at its border and centre.
 */
#include <gtest/gtest.h>

#include "core/math/tile_data.h"
#include "worldgen/terrain/value_noise.h"

namespace vantrel {
namespace {

TEST(ValueNoise, LatticePointsTakeTheTileHashValueAndCellsBlendBetween) {
    const uint64_t salt = 0x1234ABCDull;
    for (const auto& [i, j] : {std::pair<int64_t, int64_t>{0, 0}, {-3, 7}, {41, -1}, {-1000, -1000}}) {
        // The unit value is stretched by 2 and shifted by -1, so 0.5 becomes 0.
        const double corner = 2.0 * UnitFromHash(TileHash(salt, {i, j})) - 1.0;
        EXPECT_EQ(ValueNoise(salt, static_cast<double>(i), static_cast<double>(j)), corner);
        EXPECT_EQ(LandformValueNoise(salt, static_cast<double>(i), static_cast<double>(j)), corner);
    }
    // The middle of a cell weighs its four corners equally.
    const double mean = (2.0 * UnitFromHash(TileHash(salt, {-3, 7})) - 1.0 + 2.0 * UnitFromHash(TileHash(salt, {-2, 7})) - 1.0 +
                         2.0 * UnitFromHash(TileHash(salt, {-3, 8})) - 1.0 + 2.0 * UnitFromHash(TileHash(salt, {-2, 8})) - 1.0) /
                        4.0;
    // The point (-2.5, 7.5) lies midway between corners -3 and -2 in x and 7 and 8 in y.
    EXPECT_NEAR(ValueNoise(salt, -2.5, 7.5), mean, 1e-15);
    EXPECT_NEAR(LandformValueNoise(salt, -2.5, 7.5), mean, 1e-15);
    EXPECT_EQ(kTagSeabed, 0x534541424544ull);
    EXPECT_EQ(kTagCoast001, 0x434f415354303031ull);
}

TEST(ValueNoiseRun, MatchesValueNoiseAcrossCells) {
    const uint64_t salt = 0xFEEDull;
    ValueNoiseRun run(salt);
    for (int i = 0; i < 400; ++i) {
        const double x = -7.3 + i * 0.037;
        // y falls from 2.9 to -2.49 over 50 samples and then jumps back, so anything kept for the
        // previous cell must be replaced.
        const double y = 2.9 - (i % 50) * 0.11;  // jumps back and forth between cells
        ASSERT_EQ(run.Sample(x, y), ValueNoise(salt, x, y)) << i;
    }
    IslandMaskRun island(salt);
    for (int i = 0; i < 300; ++i) {
        const double x = -1.0 + i * 0.0067;
        ASSERT_EQ(island.Sample(x, 0.31), IslandMask(salt, x, 0.31)) << i;
    }
}

TEST(IslandMask, SeaAtTheBorderLandInTheMiddle) {
    const uint64_t salt = HashMix64(42 ^ kTagCoast001);
    EXPECT_EQ(IslandMask(salt, 0.97, 0.0), 0.0);
    // 0.961 is just past 0.96, and one coordinate beyond that limit is enough for sea.
    EXPECT_EQ(IslandMask(salt, -0.2, -0.961), 0.0);
    EXPECT_EQ(IslandMask(salt, 0.0, 0.0), 1.0);
}

}  // namespace
}  // namespace vantrel
