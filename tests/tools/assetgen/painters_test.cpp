// The generator's painters on their own: character sets and sounds in the
// forms the game checks.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "actors/art/character_art_sets.h"
#include "render/presentation/master_palette.h"
#include "tools/assetgen/audio_synth.h"
#include "tools/assetgen/character_sprites.h"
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

}  // namespace
}  // namespace vantrel::assetgen
