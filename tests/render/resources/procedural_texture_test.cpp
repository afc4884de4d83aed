/*
 * Pins down the pictures that PaintProceduralTexture makes for a name, without GL. Chosen pixels
 * are compared with fixed colours, and further tests check rules that hold over whole rows,
 * columns or pictures, such as staggered mortar and mirrored arrows. A change to the noise or to a
 * shape's limits shows up here as a changed colour.
 */
#include "render/resources/procedural_texture.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Pictures are 64 pixels wide with three bytes a pixel; x and y are not checked. The result holds
// ints, so expected values can be computed with plain int arithmetic.
std::array<int, 3> Pixel(const ProceduralPixels& p, int x, int y) {
    const size_t at = (static_cast<size_t>(y) * 64 + x) * 3;
    return {p[at], p[at + 1], p[at + 2]};
}

TEST(ProceduralTextureTest, GoldenPixels) {
    struct Case {
        const char* name;
        int x;
        int y;
        std::array<int, 3> rgb;
    };
    // Noise is ((13y + 37)x + 71y) % 13 - 6. At (1, 1) that is 121 % 13 - 6 = -2, and at (0, 0) it
    // is -6, so mortar red is 54 - 6 = 48. Divisions cut towards zero, hence -2 / 3 = 0 for snow.
    // For wood at x = 16, 112 % 11 = 2 gives a shift of -6 and the colour 74, 42, 18. Emblems 1, 3
    // and 5 differ in background red alone: 54, 82, 110.
    const Case cases[] = {
        {"stone", 0, 0, {48, 45, 39}},              // mortar, noise -6
        {"floor", 1, 1, {114, 107, 94}},            // tile, noise -2
        {"unknown_name", 0, 0, {48, 45, 39}},       // masonry for any other name
        {"grass_green", 0, 0, {63, 153, 57}},       // t = -6 / 3
        {"terrain_snow", 1, 1, {225, 230, 236}},    // t = -2 / 3 = 0
        {"wood", 16, 5, {80 + 2 * ((112 + 0) % 11) - 10, 45 + (2 * (112 % 11) - 10) / 2, 20 + (2 * (112 % 11) - 10) / 3}},
        {"wood", 15, 0, {157 + 2 * (105 % 11) - 10, 91 + (2 * (105 % 11) - 10) / 2, 39 + (2 * (105 % 11) - 10) / 3}},
        {"dungeon_up", 32, 20, {205, 175, 90}},     // shaft
        {"dungeon_up", 32, 10, {45, 48, 51}},
        {"dungeon_up", 45, 37, {205, 175, 90}},     // head: |45 - 32| = 13 < 52 - 37
        {"dungeon_up", 50, 40, {45, 48, 51}},       // head narrows: 18 >= 12
        {"settlement_emblem1", 0, 0, {54, 38, 35}},
        {"settlement_emblem5", 0, 0, {110, 38, 35}},
        {"settlement_emblem1", 13, 21, {215, 181, 94}},
        {"settlement_emblem3", 35, 0, {215, 181, 94}},  // |35 - 32| < 4
        {"settlement_emblem3", 36, 0, {82, 38, 35}},
        {"settlement_emblem4", 32, 49, {215, 181, 94}},
        {"settlement_emblemX", 15, 16, {215, 181, 94}},
        {"tree_sprite", 20, 10, {50, 135, 55}},
        {"tree_sprite", 10, 40, {45, 115, 45}},
        {"bush_sprite", 11, 41, {40, 160, 55}},
        {"sign_sprite", 9, 19, {175, 110, 45}},
        {"item_sword", 30, 30, {190, 205, 220}},
        {"item_misc", 30, 30, {150, 145, 115}},
        {"item_potion", 7, 30, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pixel(PaintProceduralTexture(c.name), c.x, c.y), c.rgb) << c.name << " (" << c.x << ", " << c.y << ")";
    }
}

TEST(ProceduralTextureTest, StoneMortarStaggersEveryOtherCourse) {
    const ProceduralPixels stone = PaintProceduralTexture("stone");
    // One row from each of the first three courses, which are 16 rows high; only y = 20 lies in a
    // shifted one.
    for (int y : {4, 20, 36}) {
        const bool offset = (y / 16) % 2 == 1;
        const int mortar = offset ? 16 : 0;
        // For y = 4 and x = 0 this is 284 % 13 - 6 = 5, so 59. Mortar is two columns wide, so the
        // next column follows the same formula.
        EXPECT_EQ(Pixel(stone, mortar, y)[0], 54 + (((13 * y + 37) * mortar + 71 * y) % 13 - 6)) << y;
        EXPECT_EQ(Pixel(stone, mortar + 1, y)[0], 54 + (((13 * y + 37) * (mortar + 1) + 71 * y) % 13 - 6)) << y;
        const int brickX = offset ? 0 : 16;
        // Mortar red is at most 54 + 6 = 60, so a limit of 140 tells brick from mortar clearly.
        EXPECT_GT(Pixel(stone, brickX, y)[0], 140) << y;
    }
}

TEST(ProceduralTextureTest, ShapesAndSymmetries) {
    const ProceduralPixels up = PaintProceduralTexture("dungeon_up");
    const ProceduralPixels down = PaintProceduralTexture("dungeon_down");
    // The down arrow must be the up arrow with its rows reversed.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(Pixel(down, x, y), Pixel(up, x, 63 - y));
    }
    const ProceduralPixels emblem = PaintProceduralTexture("settlement_emblem3");
    int crossWidth = 0;
    for (int x = 0; x < 64; ++x) crossWidth += Pixel(emblem, x, 0)[0] == 215 ? 1 : 0;
    // |x - 32| < 4 holds for columns 29 to 35, which makes seven.
    EXPECT_EQ(crossWidth, 7);

    const ProceduralPixels wood = PaintProceduralTexture("wood");
    // The shift lies between -10 and 10, so the dark column 16 stays at or below 90 and its
    // neighbour 15 at or above 147.
    for (int y = 0; y < 64; ++y) EXPECT_LT(Pixel(wood, 16, y)[0], 100) << y;
    for (int y = 0; y < 64; ++y) EXPECT_GT(Pixel(wood, 15, y)[0], 140) << y;

    const ProceduralPixels sprite = PaintProceduralTexture("bush_sprite");
    for (int x = 0; x < 64; ++x) {
        for (int y : {0, 3, 60, 63}) EXPECT_EQ(Pixel(sprite, x, y), (std::array<int, 3>{0, 0, 0}));
    }
    // Painting must not depend on state left by an earlier call.
    EXPECT_EQ(PaintProceduralTexture("floor"), PaintProceduralTexture("floor"));
}

}  // namespace
}  // namespace vantrel
