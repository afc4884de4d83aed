/*
 * Packs pictures in two passes: the first walks them in order and gives each a place on a shelf,
 * the second copies the texels and works out the rects. Both passes add one entry per picture,
 * even an empty one, so places and rects share the pictures' indices.
 */
#include "render/resources/texture_atlas.h"

#include <algorithm>

namespace vantrel {

namespace {

int PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

PackedAtlas PackAtlas(const std::vector<AtlasPicture>& pictures) {
    // Shelves left to right, in the pictures' order, as wide as the widest
    // picture's cell or 1024 texels.
    int widest = 1;
    for (const AtlasPicture& p : pictures) widest = std::max(widest, p.width + 2);
    PackedAtlas atlas;
    // The 2 added above is the border on both sides: a picture 1023 wide needs 1025 texels and
    // doubles the atlas to 2048.
    atlas.width = PowerOfTwoAtLeast(std::max(widest, 1024));
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const AtlasPicture& p : pictures) {
        const bool empty = p.width <= 0 || p.height <= 0;
        if (empty) {
            places.push_back({0, 0});
            continue;
        }
        // In a 1024 atlas, widths 600 and 500 take 602 + 502 = 1104, so the second opens a new
        // shelf below the tallest cell of the first.
        if (x + p.width + 2 > atlas.width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places.push_back({x + 1, y + 1});
        x += p.width + 2;
        shelf = std::max(shelf, p.height + 2);
    }
    // With no pictures the height is still 1, never 0.
    atlas.height = PowerOfTwoAtLeast(std::max(y + shelf, 1));
    atlas.rgba.assign(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height) * 4, 0);
    const float du = 1.0f / static_cast<float>(atlas.width), dv = 1.0f / static_cast<float>(atlas.height);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const AtlasPicture& p = pictures[i];
        // Too few bytes for the stated size also gives an empty rect, as the copy would read past
        // the data.
        if (p.width <= 0 || p.height <= 0 || p.rgba.size() < static_cast<size_t>(p.width) * p.height * 4) {
            atlas.rects.push_back({});
            continue;
        }
        const Place at = places[i];
        // Rows and columns run one texel beyond the picture, and the clamp repeats its edge there.
        for (int row = -1; row <= p.height; ++row) {
            const int from = std::clamp(row, 0, p.height - 1);
            for (int column = -1; column <= p.width; ++column) {
                const int source = std::clamp(column, 0, p.width - 1);
                const uint8_t* texel = &p.rgba[(static_cast<size_t>(from) * p.width + source) * 4];
                uint8_t* to = &atlas.rgba[(static_cast<size_t>(at.y + row) * atlas.width + at.x + column) * 4];
                std::copy(texel, texel + 4, to);
            }
        }
        atlas.rects.push_back({static_cast<float>(at.x) * du, static_cast<float>(at.y) * dv,
                               static_cast<float>(at.x + p.width) * du, static_cast<float>(at.y + p.height) * dv});
    }
    return atlas;
}

}  // namespace vantrel
