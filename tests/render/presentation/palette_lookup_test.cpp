#include "render/presentation/palette_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vantrel {
namespace {

MasterPalette PaletteOf(const std::string& text) { return ParseGimpPalette(text, "test.gpl"); }

// Every colour of every (red, green) line in a sample of lines, compared
// with the plain search. Lines are sampled densely where the test palettes
// put their entries and ties.
void ExpectMatchesSearch(const MasterPalette& palette, int step) {
    const std::vector<uint8_t> cube = BuildNearestIndexCube(palette);
    ASSERT_EQ(cube.size(), kPaletteCubeSide * kPaletteCubeSide * kPaletteCubeSide);
    for (int g = 0; g < 256; g += step) {
        for (int r = 0; r < 256; r += step) {
            for (int b = 0; b < 256; ++b) {
                const size_t want =
                    NearestPaletteIndex(palette, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
                ASSERT_EQ(cube[static_cast<size_t>(r) + 256 * static_cast<size_t>(g) + 65536 * static_cast<size_t>(b)],
                          want)
                    << r << "," << g << "," << b;
            }
        }
    }
}

TEST(PaletteLookup, AgreesWithTheSearchOnTiesAndDuplicates) {
    // Exact midpoints on every axis, duplicates, shared blue values, three
    // entries meeting in one point and entries at the cube's corners.
    ExpectMatchesSearch(PaletteOf("GIMP Palette\n"
                                  "10 0 0\n0 10 0\n10 0 0\n0 0 5\n"
                                  "100 100 100\n100 100 102\n100 100 98\n"
                                  "0 0 0\n255 255 255\n255 0 0\n0 255 0\n0 0 255\n"
                                  "128 128 0\n128 128 2\n128 128 254\n"
                                  "60 60 60\n62 60 60\n61 61 60\n"
                                  "200 20 100\n20 200 100\n"),
                        5);
}

TEST(PaletteLookup, AgreesWithTheSearchOnTheShippedPalette) {
    ExpectMatchesSearch(LoadGimpPalette(VANTREL_PALETTE_FILE), 9);
}

TEST(PaletteLookup, AgreesWithTheSearchForAScatteredPalette) {
    std::string text = "GIMP Palette\n";
    uint32_t h = 12345;
    for (int i = 0; i < 200; ++i) {
        h = h * 1103515245u + 12345u;
        // Coarse values make exact ties between entries common.
        text += std::to_string((h >> 8) % 16 * 17) + " " + std::to_string((h >> 14) % 16 * 17) + " " +
                std::to_string((h >> 20) % 32 * 8) + "\n";
    }
    ExpectMatchesSearch(PaletteOf(text), 7);
}

TEST(PaletteLookup, NoCubeForPalettesAByteCannotIndex) {
    std::string text = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i) text += std::to_string(i % 256) + " 0 0\n";
    EXPECT_TRUE(BuildNearestIndexCube(PaletteOf(text)).empty());
    EXPECT_TRUE(BuildNearestIndexCube(MasterPalette{}).empty());
    const MasterPalette single = PaletteOf("GIMP Palette\n7 8 9\n");
    const std::vector<uint8_t> cube = BuildNearestIndexCube(single);
    ASSERT_FALSE(cube.empty());
    for (size_t i = 0; i < cube.size(); i += 4099) ASSERT_EQ(cube[i], 0);
}

}  // namespace
}  // namespace vantrel
