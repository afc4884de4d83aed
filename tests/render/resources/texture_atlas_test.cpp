/*
 * Checks that PackAtlas puts pictures into one power-of-two texture, each with a one-texel border
 * repeating its edges. The test pictures store their tag, column and row in their bytes, so a
 * texel found through a returned rect tells which picture and place it came from.
 */
#include "render/resources/texture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// A picture whose every texel differs from every other picture's.
AtlasPicture Picture(int width, int height, uint8_t tag) {
    AtlasPicture p{width, height, {}};
    for (int y = 0; y < height; ++y) {
        // Coordinates keep their low byte, so column 600 is stored as 88; the checks cast the same
        // way.
        for (int x = 0; x < width; ++x) p.rgba.insert(p.rgba.end(), {tag, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255});
    }
    return p;
}

const uint8_t* TexelAt(const PackedAtlas& atlas, int x, int y) {
    return &atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4];
}

// The n > 0 test is needed because 0 would pass the bit test.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Nearest sampling anywhere within a picture's rect, its very edges
// included, reads the picture's own texel as a clamped texture would.
TEST(TextureAtlas, EveryPictureReadsBackWithItsEdgesClamped) {
    const std::vector<AtlasPicture> pictures{Picture(16, 16, 1), Picture(3, 2, 2),  Picture(0, 0, 3),
                                             Picture(1, 1, 4),   Picture(600, 5, 5), Picture(700, 9, 6),
                                             Picture(2000, 1, 7)};
    const PackedAtlas atlas = PackAtlas(pictures);
    ASSERT_TRUE(IsPowerOfTwo(atlas.width));
    ASSERT_TRUE(IsPowerOfTwo(atlas.height));
    // The widest picture takes 2000 texels plus a border texel on each side.
    EXPECT_GE(atlas.width, 2002);
    ASSERT_EQ(atlas.rects.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const AtlasPicture& p = pictures[i];
        const AtlasRect& r = atlas.rects[i];
        // An empty picture still holds its index in rects, but std::clamp below would get an upper
        // bound of -1, under its lower bound.
        if (p.width == 0) {
            EXPECT_EQ(r.u0, r.u1);
            EXPECT_EQ(r.v0, r.v1);
            continue;
        }
        EXPECT_FLOAT_EQ((r.u1 - r.u0) * atlas.width, static_cast<float>(p.width)) << i;
        EXPECT_FLOAT_EQ((r.v1 - r.v0) * atlas.height, static_cast<float>(p.height)) << i;
        // The float product can land just under a whole texel, where a plain cast would pick the
        // one before.
        const int x0 = static_cast<int>(std::lround(r.u0 * atlas.width));
        const int y0 = static_cast<int>(std::lround(r.v0 * atlas.height));
        // The picture and its one-texel border, all read clamped.
        for (int y = -1; y <= p.height; ++y) {
            for (int x = -1; x <= p.width; ++x) {
                const int cx = std::clamp(x, 0, p.width - 1), cy = std::clamp(y, 0, p.height - 1);
                const uint8_t* texel = TexelAt(atlas, x0 + x, y0 + y);
                // Tags follow list order from 1, so picture i carries i + 1.
                ASSERT_EQ(texel[0], static_cast<uint8_t>(i + 1)) << i << " at " << x << "," << y;
                ASSERT_EQ(texel[1], static_cast<uint8_t>(cx)) << i << " at " << x << "," << y;
                ASSERT_EQ(texel[2], static_cast<uint8_t>(cy)) << i << " at " << x << "," << y;
            }
        }
    }
}

TEST(TextureAtlas, NoPicturesStillMakeATexture) {
    const PackedAtlas atlas = PackAtlas({});
    EXPECT_TRUE(IsPowerOfTwo(atlas.width));
    EXPECT_TRUE(IsPowerOfTwo(atlas.height));
    // Both sides are at least 1 here, so the buffer holds at least one texel.
    EXPECT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width) * atlas.height * 4);
    EXPECT_TRUE(atlas.rects.empty());
}

}  // namespace
}  // namespace vantrel
