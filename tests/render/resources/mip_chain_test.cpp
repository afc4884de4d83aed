/*
 * Checks on plain pixel buffers, without GL, how NextMipLevel averages 2 x 2 blocks of RGBA bytes
 * into the next smaller level.
 */
#include "render/resources/png_texture.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Red is (20 + 26 + 2) / 4 = 12. The third column has no partner and drops out, so its 200s must
// not show in the result.
TEST(MipChainTest, OddRowsAndColumnsRepeatTheirEdge) {
    // 3 x 1: level 1 is 1 x 1 from columns 0 and 1, the single row counted twice.
    const std::vector<uint8_t> row = {10, 20, 30, 255, 13, 0, 31, 254, 200, 200, 200, 200};
    const std::vector<uint8_t> level1 = NextMipLevel(3, 1, row);
    ASSERT_EQ(level1.size(), 4u);
    EXPECT_EQ(level1, (std::vector<uint8_t>{(2 * 10 + 2 * 13 + 2) / 4, (2 * 20 + 0 + 2) / 4, (2 * 30 + 2 * 31 + 2) / 4,
                                            (2 * 255 + 2 * 254 + 2) / 4}));
}

TEST(MipChainTest, HalvesWithRoundingHalfUp) {
    // 2 x 2 of values 0, 1, 1, 1 -> (3 + 2) / 4 = 1; 0, 0, 0, 2 -> 1; 0, 0, 0, 1 -> 0.
    const std::vector<uint8_t> square = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 1, 0};
    EXPECT_EQ(NextMipLevel(2, 2, square), (std::vector<uint8_t>{1, 1, 0, 0}));
}

// The single column counts twice, as an odd edge does: (0 + 0 + 40 + 40 + 2) / 4 = 20 and (80 + 80
// + 120 + 120 + 2) / 4 = 100. The last step gives (40 + 200 + 2) / 4 = 60.
TEST(MipChainTest, TallImageShrinksToOneByOne) {
    std::vector<uint8_t> pixels(1 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) pixels[static_cast<size_t>(y) * 4] = static_cast<uint8_t>(40 * y);  // 0 40 80 120
    const std::vector<uint8_t> level1 = NextMipLevel(1, 4, pixels);  // 1 x 2
    ASSERT_EQ(level1.size(), 8u);
    EXPECT_EQ(level1[0], 20);
    EXPECT_EQ(level1[4], 100);
    const std::vector<uint8_t> level2 = NextMipLevel(1, 2, level1);
    ASSERT_EQ(level2.size(), 4u);
    EXPECT_EQ(level2[0], 60);
}

}  // namespace
}  // namespace vantrel
