/*
 * Pins the hash functions and the tile data derived from them to fixed values. A tile's terrain,
 * feature and position follow from the world seed and the tile coordinate alone, so a change to a
 * tag, a mixing step or the order of folding would make the same seed give a different world. The
 * tests go from the mixer and its tags up to the tile hash and then to whole tiles.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/math/hash.h"
#include "core/math/tile_coord.h"
#include "core/math/tile_data.h"

namespace vantrel {
namespace {

// These are the first outputs of SplitMix64 for seeds 0 and 1, so HashMix64 includes the
// generator's increment. The final mixing steps alone would map 0 to 0.
TEST(HashMix64, MatchesSplitMix64FirstOutputs) {
    EXPECT_EQ(HashMix64(0), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(HashMix64(1), 0x910A2DEC89025CC1ull);
}

// The first letter lands in the highest used byte, and a short name is not padded: "POPUL" fills
// only the low five bytes. The numbered tags move the name up one byte and put the number in the
// low one, so seven letters are the most that fit with it.
TEST(HashMix64, TagsReadBigEndian) {
    EXPECT_EQ(TagValue("WORLD_V1"), 0x574F524C445F5631ull);
    EXPECT_EQ(TagValue("POPUL"), 0x504F50554Cull);
    EXPECT_EQ((TagValue("TERRAIN") << 8) | 1, kTagTerrain1);
    EXPECT_EQ((TagValue("TIER") << 8) | 1, 0x5449455201ull);
    EXPECT_EQ((TagValue("FEATURE") << 8) | 2, kTagFeature2);
    EXPECT_EQ((TagValue("PLACE_X") << 8) | 3, kTagPlaceX3);
    EXPECT_EQ((TagValue("PLACE_Z") << 8) | 4, kTagPlaceZ4);
    EXPECT_EQ(TagValue("WORLD_V1"), kTagWorldV1);
}

TEST(TileData, OriginTileIsGrasslandWithHouseAtCentre) {
    // The origin's content is fixed for each of these seeds, the extremes 0 and ~0 among them, yet
    // its tileSeed is still the ordinary hash.
    for (uint64_t seed : {0ull, 1ull, 0xDEADBEEFull, ~0ull}) {
        const TileData d = TileDataFor(seed, {0, 0});
        EXPECT_EQ(d.terrain, TerrainKind::Grassland);
        EXPECT_EQ(d.feature, TileFeature::House);
        EXPECT_EQ(d.featurePosition, Vec3{});
        EXPECT_EQ(d.tileSeed, TileHash(seed, {0, 0}));
    }
}

TEST(TileData, TileHashFoldsSeedThenXThenZ) {
    // The seed is XORed with the tag and mixed, then x is folded in and mixed, then z. The cast
    // turns -3 into 2^64 - 3. Mixing between the two folds is what keeps (-3, 7) and (7, -3)
    // apart.
    const uint64_t h = HashMix64(HashMix64(HashMix64(42 ^ kTagWorldV1) ^ static_cast<uint64_t>(-3)) ^ 7);
    EXPECT_EQ(TileHash(42, {-3, 7}), h);
    EXPECT_NE(TileHash(42, {7, -3}), h);
}

TEST(TileData, FeaturesStayInsideTileAndAreDeterministic) {
    int houses = 0;
    int markers = 0;
    for (int64_t x = -40; x < 40; ++x) {
        for (int64_t z = -40; z < 40; ++z) {
            const TileData d = TileDataFor(1234, {x, z});
            const TileData again = TileDataFor(1234, {x, z});
            EXPECT_EQ(d.tileSeed, again.tileSeed);
            EXPECT_EQ(d.featurePosition, again.featurePosition);
            EXPECT_LE(std::fabs(d.featurePosition.x), 40.0f);
            EXPECT_LE(std::fabs(d.featurePosition.z), 40.0f);
            EXPECT_EQ(d.featurePosition.y, 0.0f);
            // Positions lie on a grid of 1/16, which a float holds exactly; -11.5625 * 16 = -185,
            // for example. That permits exact comparison in the recorded cases.
            EXPECT_EQ(std::fmod(d.featurePosition.x * 16.0f, 1.0f), 0.0f);
            houses += d.feature == TileFeature::House;
            markers += d.feature == TileFeature::StoneMarker;
            // This variant shares the seed and terrain of TileDataFor but keeps a feature only on
            // the origin tile.
            const TileData origin = OriginTileDataFor(1234, {x, z});
            EXPECT_EQ(origin.tileSeed, d.tileSeed);
            EXPECT_EQ(origin.terrain, d.terrain);
            if (x != 0 || z != 0) {
                EXPECT_EQ(origin.feature, TileFeature::None);
                EXPECT_EQ(origin.featurePosition, Vec3{});
            }
        }
    }
    // One tile in ten each, over 6,400 tiles.
    EXPECT_NEAR(houses, 640, 120);
    // The standard deviation is sqrt(6400 * 0.1 * 0.9) = 24, so the margin is five of them. The
    // world seed is fixed, so the counts are the same on each run.
    EXPECT_NEAR(markers, 640, 120);
}

// Values worked out by hand from the written algorithms, away from the origin
// and at the ends of the tile range, so a change to either hash shows.
TEST(TileCoordHash, RecordedValues) {
    struct Case {
        TileCoord tile;
        uint64_t hash;
    };
    const Case cases[] = {
        {{1, 0}, 0xb74abfed4572b7c3ull},
        {{0, 1}, 0x4d3ac3f263ed50cbull},
        {{-1, -1}, 0x618c1ea53e467b78ull},
        {{65, -65}, 0x28098b6521297ecbull},
        {{123456789, -987654321}, 0xc2bb10b0b4940a15ull},
        {{INT64_MIN, INT64_MAX}, 0x41c2fd1103232482ull},
    };
    for (const Case& c : cases) EXPECT_EQ(TileCoordHash(c.tile), c.hash) << c.tile.x << ", " << c.tile.z;
}

TEST(TileData, RecordedValuesAwayFromTheOrigin) {
    constexpr uint64_t kSeed = 0x5EED0F3A11CE5EEDull;
    struct Case {
        TileCoord tile;
        uint64_t tileSeed;
        TerrainKind terrain;
        TileFeature feature;
        float x;
        float z;
    };
    // Together the rows reach all four terrains and both features. Tiles without a feature must
    // report a zero position.
    const Case cases[] = {
        {{-200, 41}, 0xf399c3b34f96e0dcull, TerrainKind::Grassland, TileFeature::None, 0.0f, 0.0f},
        {{-188, -77}, 0x4c139d7a8cc0c35cull, TerrainKind::Grassland, TileFeature::House, -11.5625f, 37.125f},
        {{-187, 3}, 0xe88c85043ab88286ull, TerrainKind::Desert, TileFeature::StoneMarker, -30.0625f, -6.4375f},
        {{-182, -77}, 0xdbea40d617ae9a95ull, TerrainKind::Snow, TileFeature::House, -29.5f, 27.75f},
        {{-190, 41}, 0x510290e987ea7223ull, TerrainKind::Darkland, TileFeature::StoneMarker, -3.9375f, -9.1875f},
        {{-(int64_t{1} << 62), 12345}, 0xc8944f71dd4f673dull, TerrainKind::Snow, TileFeature::None, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const TileData d = TileDataFor(kSeed, c.tile);
        EXPECT_EQ(d.tileSeed, c.tileSeed) << c.tile.x << ", " << c.tile.z;
        EXPECT_EQ(d.terrain, c.terrain) << c.tile.x << ", " << c.tile.z;
        EXPECT_EQ(d.feature, c.feature) << c.tile.x << ", " << c.tile.z;
        EXPECT_EQ(d.featurePosition, (Vec3{c.x, 0.0f, c.z})) << c.tile.x << ", " << c.tile.z;
    }
}

// 256 has a low byte of 0 and so reads as Grassland, while 4 lies just past the last terrain.
TEST(TileData, NamesUseLowByteOnly) {
    EXPECT_EQ(TerrainKindName(3), "Darkland");
    EXPECT_EQ(TerrainKindName(4), "Unknown");
    EXPECT_EQ(TerrainKindName(256), "Grassland");
    EXPECT_EQ(TileFeatureName(2), "StoneMarker");
    EXPECT_EQ(TileFeatureName(3), "Unknown");
}

TEST(TileData, NewWorldSeedsDiffer) {
    // The calls follow each other directly, so a seed taken only from a coarse clock could repeat
    // here.
    EXPECT_NE(NewWorldSeed(), NewWorldSeed());
}

}  // namespace
}  // namespace vantrel
