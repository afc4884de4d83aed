// The generator's painters on their own: character sets, sounds, clouds and
// ground in the forms the game checks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "actors/art/character_art_sets.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "render/presentation/master_palette.h"
#include "render/sky/sky_sprites.h"
#include "tools/assetgen/audio_synth.h"
#include "tools/assetgen/character_sprites.h"
#include "tools/assetgen/effect_sprites.h"
#include "tools/assetgen/pack_textures.h"
#include "tools/assetgen/palette.h"

namespace vantrel::assetgen {
namespace {

TEST(ShippedSets, RoyaltyIsNamedExactlyAndNoSetTakesTheTunedPrefixes) {
    std::set<std::string> names;
    for (const CharacterArtSetSpec& s : ShippedCharacterSets()) {
        names.insert(s.name);
        EXPECT_FALSE(s.name.starts_with("town_") || s.name.starts_with("humanoid_")) << s.name;
        EXPECT_EQ(s.female, s.name.find("female") != std::string::npos || s.name == "queen" ? 1 : 0) << s.name;
    }
    EXPECT_EQ(names.size(), 55u);
    for (const char* needed : {"king", "queen", "civilian_male_01", "civilian_female_01", "city_guard_male_01", "wolf", "horse", "spider"})
        EXPECT_TRUE(names.count(needed)) << needed;
}

TEST(CharacterFrames, EverySetHasTheLoaderClipsAndADrawnBodyInEachView) {
    const Palette palette(LoadGimpPalette(VANTREL_PALETTE_FILE));
    for (const CharacterArtSetSpec& s : ShippedCharacterSets()) {
        const auto& counts = ClipFrameCounts(s.name);
        for (int clip = 0; clip < 4; ++clip) EXPECT_GE(counts[static_cast<size_t>(clip)], 1) << s.name;
        const auto views = PaintCharacterFrame(s.name, 0, 0, palette);
        for (const Canvas& v : views) {
            EXPECT_EQ(v.Width(), SpriteFrameSize(s.name));
            EXPECT_EQ(v.LowestOpaqueRow(), v.Height() - 2) << s.name;
        }
    }
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24; }
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

TEST(Sounds, EffectsAreMono22050AndMusicIsStereo44100InWholeFrames) {
    const std::vector<uint8_t> effect = EncodeWav(SynthesiseEffect("impact_metal"), 1, kEffectRate);
    ASSERT_GE(effect.size(), 46u);
    EXPECT_EQ(std::memcmp(effect.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(effect.data() + 12, "fmt ", 4), 0);
    EXPECT_EQ(U16(effect, 22), 1);
    EXPECT_EQ(U32(effect, 24), 22050u);
    EXPECT_EQ(U16(effect, 34), 16);
    EXPECT_EQ(std::memcmp(effect.data() + 36, "data", 4), 0);
    EXPECT_EQ(U32(effect, 40) % 2, 0u);
    EXPECT_EQ(U32(effect, 40) + 44, effect.size());

    const std::vector<int16_t> music = SynthesiseMusic("Houses_Taverns_Shops", 2);
    const std::vector<uint8_t> wav = EncodeWav(music, 2, kMusicRate);
    EXPECT_EQ(U16(wav, 22), 2);
    EXPECT_EQ(U32(wav, 24), 44100u);
    EXPECT_EQ(U32(wav, 40) % 4, 0u);
    EXPECT_GT(U32(wav, 40), 4u * 44100u * 4u);  // several seconds
}

float Brightness(Colour c) { return (c.r + c.g + c.b) / 3.0f; }

// Each cloud is opaque or clear texel by texel (an alpha ramp darkened by the
// night tint bands into rings once reduced to the palette), stands clear of
// the sprite's edges (the quad must not cut it), is lit from above, and the
// ten differ in size without any filling most of the sprite, which the sky
// draws about as tall as the view.
TEST(CloudSprites, AreOpaqueOrClearLitFromAboveAndOfVariedModestSize) {
    std::vector<int> widths;
    for (int i = 0; i < kCloudSpriteCount; ++i) {
        const Canvas c = PaintCloudSprite(i);
        ASSERT_EQ(c.Width(), kCloudSpriteSize);
        ASSERT_EQ(c.Height(), kCloudSpriteSize);
        int left = c.Width(), right = -1, top = c.Height(), bottom = -1;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                const uint8_t a = c.Get(x, y).a;
                ASSERT_TRUE(a == 0 || a == 255) << "cloud" << i << " at " << x << "," << y;
                if (a == 0) continue;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, 0) << "cloud" << i << " is empty";
        EXPECT_TRUE(left >= 8 && top >= 8 && right < c.Width() - 8 && bottom < c.Height() - 8) << "cloud" << i;
        widths.push_back(right - left + 1);
        EXPECT_LE(widths.back(), c.Width() * 3 / 4) << "cloud" << i;
        // Down each column through the cloud: the crown it meets first is
        // lighter than the underside it leaves by.
        int columns = 0;
        int lit = 0;
        for (int x = left; x <= right; ++x) {
            int first = -1;
            int last = -1;
            for (int y = top; y <= bottom; ++y)
                if (c.Get(x, y).a != 0) {
                    if (first < 0) first = y;
                    last = y;
                }
            if (first < 0 || last - first < 3) continue;
            ++columns;
            if (Brightness(c.Get(x, first)) > Brightness(c.Get(x, last))) ++lit;
        }
        EXPECT_GE(lit * 5, columns * 4) << "cloud" << i;
    }
    EXPECT_GE(*std::max_element(widths.begin(), widths.end()), 2 * *std::min_element(widths.begin(), widths.end()));
}

// The terrain composes a tile from every other texel of its materials, so
// the ground is drawn in aligned 2 x 2 blocks; it keeps to the palette and
// repeats without a seam: the step across the wrap is no larger than the
// steps between blocks inside the picture.
TEST(GroundTextures, AreTwoTexelBlocksOfPaletteColoursThatTileWithoutASeam) {
    const MasterPalette master = LoadGimpPalette(VANTREL_PALETTE_FILE);
    const Palette palette(master);
    std::set<std::array<uint8_t, 3>> colours;
    for (const PaletteEntry& e : master.entries) colours.insert({e.red, e.green, e.blue});
    int checked = 0;
    for (const TexturePackEntry& e : TexturePackManifest()) {
        const std::string_view alias = e.alias;
        if (!alias.starts_with("pack/terrain_") && alias.find("sett_road") == std::string_view::npos) continue;
        const std::string_view name = alias.substr(5);
        const Canvas c = PaintPackTexture(name, e.clamp, palette);
        ++checked;
        const int w = c.Width();
        const int h = c.Height();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour p = c.Get(x, y);
                ASSERT_EQ(p, c.Get(x & ~1, y & ~1)) << name << " at " << x << "," << y;
                ASSERT_TRUE(colours.count({p.r, p.g, p.b})) << name << " at " << x << "," << y;
            }
        auto step = [&](int x0, int y0, int x1, int y1) {
            const Colour a = c.Get(x0, y0);
            const Colour b = c.Get(x1, y1);
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        double inside = 0, across = 0;
        int pairs = 0;
        for (int k = 1; k + 1 < w / 2; ++k)
            for (int y = 0; y < h; ++y) inside += step(2 * k - 1, y, 2 * k, y), ++pairs;
        for (int y = 0; y < h; ++y) across += step(w - 1, y, 0, y);
        for (int k = 1; k + 1 < h / 2; ++k)
            for (int x = 0; x < w; ++x) inside += step(x, 2 * k - 1, x, 2 * k), ++pairs;
        for (int x = 0; x < w; ++x) across += step(x, h - 1, x, 0);
        EXPECT_LE(across / (w + h), 2.0 * inside / pairs + 4.0) << name;
    }
    EXPECT_EQ(checked, 18);
}

Colour MeanColour(const Canvas& c) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const Colour p = c.Get(x, y);
            r += p.r, g += p.g, b += p.b;
        }
    const double n = static_cast<double>(c.Width()) * c.Height();
    return {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
}

// Seen from afar a material is its mean colour: the six the terrain uses
// must still tell grass from sand, earth and stone.
TEST(GroundTextures, TheSixTerrainMaterialsKeepTheirColourAtADistance) {
    const Palette palette(LoadGimpPalette(VANTREL_PALETTE_FILE));
    auto mean = [&](std::string_view name) { return MeanColour(PaintPackTexture(name, false, palette)); };
    const Colour grass = mean("terrain_lush_meadow_grass");
    const Colour sand = mean("terrain_pale_river_sand");
    const Colour dirt = mean("terrain_packed_dirt_path");
    const Colour furrows = mean("terrain_cultivated_furrows");
    EXPECT_GT(grass.g, grass.r + 20);
    EXPECT_GT(grass.g, grass.b + 20);
    for (const Colour earth : {sand, dirt, furrows}) EXPECT_GT(earth.r, earth.b + 30);
    EXPECT_GT(Brightness(sand), Brightness(dirt) + 50);
    EXPECT_GT(Brightness(dirt), Brightness(furrows) + 15);
    for (const char* stone : {"terrain_weathered_bedrock", "floors_exterior_stone_sett_road"}) {
        const Colour s = mean(stone);
        EXPECT_LT(std::max({s.r, s.g, s.b}) - std::min({s.r, s.g, s.b}), 16) << stone;
    }
}

}  // namespace
}  // namespace vantrel::assetgen
