/*
 * Paints small square RGB textures from nothing but a name and uploads them as repeating GL
 * textures. PaintProceduralTexture asks PixelFor for the colour of each texel, clamps it to bytes
 * and stores the rows from y = 0, which GL treats as the bottom. PixelFor tries the names in order
 * and falls back to bricks, so an unknown name still gives a picture. The painting is
 * deterministic and needs no GL context; only MakeProceduralTexture does.
 */
#include "render/resources/procedural_texture.h"

#include <algorithm>
#include <cstdlib>

namespace vantrel {

namespace {

// Channels are int so that tints and ripples may leave 0 to 255 until PaintProceduralTexture
// clamps them.
struct TextureRgb {
    int r;
    int g;
    int b;
};

// A small fixed ripple from -6 to 6 that keeps flat surfaces from looking
// printed.
int Noise(int x, int y) { return ((13 * y + 37) * x + 71 * y) % 13 - 6; }

// Staggered 32 x 16 bricks, or 32 x 32 floor tiles, before the noise.
int BrickValue(int x, int y, bool floor) {
    if (floor) return (x % 32 == 0 || y % 32 == 0) ? 54 : 116;
    // Odd courses are shifted by half a brick: joints start at x = 0 and 32 for y = 0 to 15, but
    // at x = 16 and 48 for y = 16 to 31. Joints are two texels thick.
    const bool mortar = y % 16 < 2 || (x + 16 * ((y / 16) % 2)) % 32 < 2;
    return mortar ? 54 : 154;
}

TextureRgb Tinted(TextureRgb base, int t) { return {base.r + t, base.g + t, base.b + t}; }

// `inInner` is null when `hasInner` is false, so test the flag before calling it.
struct SpriteStyle {
    TextureRgb box;
    bool hasInner;
    TextureRgb inner;
    bool (*inInner)(int x, int y);
};

// Returns false and leaves `style` untouched for a name that is not a sprite. The exact item names
// must stay ahead of the "item_" prefix test, which would otherwise catch them.
bool SpriteStyleFor(std::string_view name, SpriteStyle& style) {
    if (name == "tree_sprite") {
        style = {{45, 115, 45}, true, {50, 135, 55}, [](int x, int y) { return y < 34 && x >= 19 && x <= 45; }};
    } else if (name == "bush_sprite") {
        style = {{35, 145, 50}, true, {40, 160, 55}, [](int x, int y) { return y < 42 && x >= 11 && x <= 53; }};
    } else if (name == "sign_sprite") {
        style = {{155, 95, 35}, true, {175, 110, 45},
                 [](int x, int y) { return y >= 19 && y <= 41 && x >= 9 && x <= 55; }};
    } else if (name == "item_sword") {
        style = {{190, 205, 220}, false, {}, nullptr};
    } else if (name == "item_armour") {
        style = {{120, 75, 35}, false, {}, nullptr};
    } else if (name == "item_potion") {
        style = {{190, 190, 190}, false, {}, nullptr};
    } else if (name.starts_with("item_")) {
        style = {{150, 145, 115}, false, {}, nullptr};
    } else {
        return false;
    }
    return true;
}

bool InEmblemFigure(char which, int x, int y) {
    switch (which) {
        case '1': return x >= 13 && x <= 51 && y >= 21 && y <= 43;
        case '2': return x >= 21 && x <= 43 && y >= 13 && y <= 47;
        // A cross whose arms are 7 texels wide (29 to 35) and run to the edges; the next case is a
        // diamond around (32, 32).
        case '3': return std::abs(x - 32) < 4 || std::abs(y - 32) < 4;
        case '4': return std::abs(x - 32) + std::abs(y - 32) < 18;
        default: return x >= 15 && x <= 49 && y >= 16 && y <= 47;
    }
}

TextureRgb PixelFor(std::string_view name, int x, int y) {
    if (name == "dungeon_up" || name == "dungeon_down") {
        // Mirrors the rows for the down arrow, so one shape serves both names.
        const int r = name == "dungeon_up" ? y : 63 - y;
        const int dx = std::abs(x - 32);
        // A shaft 9 texels wide joins a head that narrows from 31 texels at r = 36 to a single one
        // at r = 51.
        const bool arrow = (r >= 16 && r <= 42 && dx < 5) || (r >= 36 && r <= 51 && dx < 52 - r);
        return arrow ? TextureRgb{205, 175, 90} : TextureRgb{45, 48, 51};
    }
    if (name.starts_with("settlement_emblem")) {
        const char last = name.back();
        if (InEmblemFigure(last, x, y)) return {215, 181, 94};
        // The last character sets the red of the background: '1' (49) gives 54 and '2' gives 68. A
        // letter such as 'm' (109) would give 894 and is clamped to 255.
        return {std::clamp(14 * static_cast<unsigned char>(last) - 632, 0, 255), 38, 35};
    }
    // Integer division truncates towards zero, which softens the ripple to -2 to 2.
    const int t = Noise(x, y) / 3;
    if (name == "grass_green") return Tinted({65, 155, 59}, t);
    if (name == "test_blue") return Tinted({38, 103, 210}, t);
    if (name == "terrain_desert") return Tinted({207, 173, 102}, t);
    if (name == "terrain_snow") return Tinted({225, 230, 236}, t);
    if (name == "terrain_dark") return Tinted({86, 68, 108}, t);
    if (name == "wood") {
        // k runs from 0 to 10 and w from -10 to 10 in steps of 2. The y / 8 term shifts the grain
        // every 8 rows, and every 16th column is a dark seam.
        const int k = (7 * x + y / 8) % 11;
        const int w = 2 * k - 10;
        if (x % 16 == 0) return {80 + w, 45 + w / 2, 20 + w / 3};
        return {157 + w, 91 + w / 2, 39 + w / 3};
    }
    if (SpriteStyle style{}; SpriteStyleFor(name, style)) {
        // Sprites fill x 8 to 55 and y 4 to 59; the margin is plain black without ripple.
        if (x < 8 || x > 55 || y < 4 || y > 59) return {0, 0, 0};
        if (style.hasInner && style.inInner(x, y)) return style.inner;
        return style.box;
    }
    // Reached by every name not matched above. Green and blue are fixed fractions of v, giving a
    // warm grey: 148 becomes (148, 139, 122).
    const int v = BrickValue(x, y, name == "floor") + Noise(x, y);
    return {v, static_cast<int>(0.94 * v), static_cast<int>(0.83 * v)};
}

}  // namespace

ProceduralPixels PaintProceduralTexture(std::string_view name) {
    ProceduralPixels pixels{};
    for (int y = 0; y < kProceduralTextureSize; ++y) {
        for (int x = 0; x < kProceduralTextureSize; ++x) {
            const TextureRgb c = PixelFor(name, x, y);
            const size_t at = (static_cast<size_t>(y) * kProceduralTextureSize + static_cast<size_t>(x)) * 3;
            pixels[at] = static_cast<uint8_t>(std::clamp(c.r, 0, 255));
            pixels[at + 1] = static_cast<uint8_t>(std::clamp(c.g, 0, 255));
            pixels[at + 2] = static_cast<uint8_t>(std::clamp(c.b, 0, 255));
        }
    }
    return pixels;
}

GLuint MakeProceduralTexture(std::string_view name) {
    const ProceduralPixels pixels = PaintProceduralTexture(name);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Rows of 192 bytes: a multiple of 4, so the default unpack alignment fits;
    // set it anyway, as other uploads may have changed it.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kProceduralTextureSize, kProceduralTextureSize, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    // Puts back the alignment read above, since it is context-wide state that later uploads depend
    // on.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return texture;
}

}  // namespace vantrel
