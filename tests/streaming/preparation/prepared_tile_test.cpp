/*
 * Checks how a tile's ground image is composed and how a whole tile is prepared. Two tests call
 * ComposeTileTerrainPixels and read single pixels back, one to follow a gradient texture across a
 * tile border, one to see that a cell keeps a single material. The last test runs PrepareTile
 * twice and compares the results with each other and with a direct composition.
 */
#include "streaming/preparation/prepared_tile.h"

#include <gtest/gtest.h>

#include "tests/streaming/support/streaming_fixture.h"

namespace vantrel {
namespace {

// One 64 x 64 material whose red channel is the texel column and green the
// texel row, repeated for all six classes.
std::shared_ptr<const TerrainMaterialSet> GradientMaterials() {
    auto set = std::make_shared<TerrainMaterialSet>();
    for (TerrainPixels& t : set->materials) {
        t.width = 64;
        t.height = 64;
        // Texels are appended, so rows must be the outer loop: texel (c, r) then starts at byte (r
        // x 64 + c) x 4.
        for (int r = 0; r < 64; ++r) {
            for (int c = 0; c < 64; ++c) t.pixels.insert(t.pixels.end(), {uint8_t(c), uint8_t(r), 0, 255});
        }
    }
    return set;
}

// Nothing checks the range: x and y must stay within 0..1023, and the pointer lasts only as long
// as the image.
const uint8_t* Pixel(const std::vector<uint8_t>& image, int x, int y) { return &image[(size_t(y) * 1024 + x) * 4]; }

TEST(TileComposition, TexelsFollowTheWorldGrid) {
    const auto macro = testing::FlatMacroWorld(11);
    const auto materials = GradientMaterials();
    TilePrepTimings timings;
    int ticks = 0;
    const std::vector<uint8_t> a =
        ComposeTileTerrainPixels(*macro, nullptr, {0, 0}, *materials, timings, [&] { ++ticks; });
    ASSERT_EQ(a.size(), kTileImageBytes);
    EXPECT_EQ(ticks, 32 + 16);  // every 8th of 256 rows, every 64th of 1024 pixel rows
    // Local (-63.9375, -63.9375): frac(-15.984375) x 64 truncates to 1.
    EXPECT_EQ(Pixel(a, 0, 0)[0], 1);
    EXPECT_EQ(Pixel(a, 0, 0)[1], 1);
    EXPECT_EQ(Pixel(a, 31, 0)[0], 63);  // 4 units = 32 pixels per repeat
    EXPECT_EQ(Pixel(a, 32, 0)[0], 1);

    // The east neighbour's first column continues this tile's last one.
    const std::vector<uint8_t> b = ComposeTileTerrainPixels(*macro, nullptr, {1, 0}, *materials, timings);
    for (int y = 0; y < 1024; y += 97) {
        // Column 32 stands for column 1024, which this tile does not have: both are multiples of
        // the 32-pixel repeat.
        EXPECT_EQ(Pixel(b, 0, y)[0], Pixel(a, 32, y)[0]);
        EXPECT_EQ(Pixel(b, 0, y)[1], Pixel(a, 0, y)[1]);
    }
}

TEST(TileComposition, OneMaterialPerHalfUnitCell) {
    const auto macro = testing::FlatMacroWorld(11);
    const auto materials = testing::FlatMaterials();
    TilePrepTimings timings;
    const std::vector<uint8_t> image = ComposeTileTerrainPixels(*macro, nullptr, {2, -3}, *materials, timings);
    // Steps of 17 take 16 cells down the diagonal, 0 to 255. The last starts at pixel 1020, so its
    // fourth pixel is 1023.
    for (int cell = 0; cell < 256; cell += 17) {
        const uint8_t* first = Pixel(image, cell * 4, cell * 4);
        EXPECT_LE(first[2], 2) << "without a layout only ground classes 0..2";
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) EXPECT_EQ(Pixel(image, cell * 4 + dx, cell * 4 + dy)[2], first[2]);
        }
    }
}

TEST(PrepareTile, SameInputsSameTileAndSamePixelsAsComposition) {
    const auto macro = testing::FlatMacroWorld(11);
    const auto materials = testing::FlatMaterials();
    const auto a = PrepareTile(*macro, nullptr, 11, {0, 0}, *materials, 4);
    // Only the generation differs from the first call, so the equal contents below show that it
    // does not influence them.
    const auto b = PrepareTile(*macro, nullptr, 11, {0, 0}, *materials, 5);
    EXPECT_EQ(a->generation, 4u);
    EXPECT_EQ(a->tileData.coord, (TileCoord{0, 0}));
    EXPECT_EQ(a->tileData.tileSeed, b->tileData.tileSeed);
    ASSERT_NE(a->heightMesh, nullptr);
    // 17 x 17 vertices bound 16 x 16 cells, and two triangles per cell make 512.
    EXPECT_EQ(a->heightMesh->vertices.size(), 289u);
    EXPECT_EQ(a->heightMesh->triangles.size(), 512u);
    EXPECT_EQ(a->flora, b->flora);
    EXPECT_EQ(a->rocks, b->rocks);
    EXPECT_EQ(a->water, b->water);
    EXPECT_EQ(a->terrainPixels, b->terrainPixels);
    TilePrepTimings timings;
    EXPECT_EQ(a->terrainPixels, ComposeTileTerrainPixels(*macro, nullptr, {0, 0}, *materials, timings));
    EXPECT_GE(a->timings.whole, a->timings.heightMesh);
    // Only tile (0, 0) keeps its feature on a macro world.
    EXPECT_EQ(PrepareTile(*macro, nullptr, 11, {3, 0}, *materials, 4)->tileData.feature, TileFeature::None);
}

}  // namespace
}  // namespace vantrel
