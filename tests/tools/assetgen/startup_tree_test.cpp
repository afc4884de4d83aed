// The start-up tree the generator writes: every file start-up loads, in the
// form the loaders check, and the same bytes on every run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <unistd.h>

#include "actors/art/character_art_registry.h"
#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "platform/image/png_image.h"
#include "render/effects/visual_effects.h"
#include "render/resources/night_glass.h"
#include "render/sky/sky_sprites.h"
#include "sites/dungeon/cave_decoration.h"

namespace vantrel {
namespace {

// The build writes the start-up tree once (the `startup_test_tree` target);
// these tests only read it, so every test process shares that one.
std::filesystem::path Generate(const std::string& folder) {
    // The process id keeps test processes running side by side out of each other's folder.
    const std::filesystem::path out = std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(getpid()));
    // Process ids come round again, so an earlier run may have left a folder of this name; its
    // stale files would count as extra entries when the trees are compared.
    std::filesystem::remove_all(out);
    // Standard output alone is dropped, so what the generator writes to standard error still
    // reaches the test's log.
    const std::string command = std::string(VANTREL_ASSETGEN) + " --startup-only --threads 4 --out " + out.string() +
                                " --palette " + VANTREL_PALETTE_FILE + " > /dev/null";
    // A non-fatal check, because gtest's ASSERT macros need a function returning void; the caller
    // goes on with the folder even when the command failed.
    EXPECT_EQ(std::system(command.c_str()), 0);
    return out;
}

class StartupTree : public ::testing::Test {
protected:
    static std::filesystem::path Root() { return VANTREL_STARTUP_TREE; }
};

// Pixels are four bytes each with alpha last, so the walk reads bytes 3, 7, 11 and so on. An image
// without pixels yields true.
bool AlphaIsBinary(const RgbaImage& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 0 && image.pixels[i] != 255) return false;
    return true;
}

TEST_F(StartupTree, EveryTexturePackFileDecodesAndTheRipplesAre128Square) {
    for (const TexturePackEntry& e : TexturePackManifest()) {
        const auto image = DecodePngFile(Root() / e.path);
        // Fatal, since the checks below dereference the image: the first file that fails to decode
        // ends the test, and later manifest rows go unread.
        ASSERT_TRUE(image) << e.path;
        if (std::string(e.alias) == "pack/environment_river_water_ripples") {
            EXPECT_EQ(image->width, 128u);
            EXPECT_EQ(image->height, 128u);
        }
        if (std::string(e.alias).starts_with("underwater/")) {
            EXPECT_TRUE(AlphaIsBinary(*image)) << e.path;
        }
    }
}

TEST_F(StartupTree, NightWindowsHaveGlassAndFrameTexels) {
    for (const char* window : {"windows_village_leaded_panel", "windows_shop_divided_amber_panel", "windows_guild_cool_leaded_panel",
                               "windows_temple_geometric_panel", "castle_chamber_leaded_window"}) {
        const std::string alias = std::string("pack/") + window;
        std::string path;
        // The manifest is searched to its end, so the last row with this alias gives the path.
        for (const TexturePackEntry& e : TexturePackManifest())
            if (alias == e.alias) path = e.path;
        const auto image = DecodePngFile(Root() / path);
        ASSERT_TRUE(image) << path;
        size_t glass = 0;
        for (size_t i = 0; i < image->pixels.size(); i += 4)
            glass += IsNightGlassPixel(alias, image->pixels[i], image->pixels[i + 1], image->pixels[i + 2]) ? 1 : 0;
        const size_t texels = image->pixels.size() / 4;
        // Glass must be more than a quarter of the texels but not all of them: a 64 x 64 window
        // has 4096, so 1025 to 4095 pass. The upper bound is what proves there is a frame.
        EXPECT_GT(glass, texels / 4) << window;
        EXPECT_LT(glass, texels) << window;
    }
}

TEST_F(StartupTree, EffectFramesHaveTheirTableSizes) {
    for (int kind = 0; kind < kVfxKindCount; ++kind) {
        const VfxDefinition& d = VfxDefinitionByKind(kind);
        for (const std::string& path : d.framePaths) {
            const auto image = DecodePngFile(Root() / path);
            ASSERT_TRUE(image) << path;
            EXPECT_EQ(image->width, d.frameWidth) << path;
            EXPECT_EQ(image->height, d.frameHeight) << path;
        }
    }
}

TEST_F(StartupTree, DecorationsAreSquareWithBinaryAlphaAndStandOnTheirPivot) {
    for (const DecorationAsset& row : DecorationCatalogue()) {
        const auto image = DecodePngFile(Root() / row.texture_path);
        ASSERT_TRUE(image) << row.texture_path;
        EXPECT_EQ(image->width, image->height) << row.texture_path;
        EXPECT_TRUE(AlphaIsBinary(*image)) << row.texture_path;
        // Something is drawn, and nothing hangs below the ground line by more
        // than the outline.
        int lowest = -1;
        // Rows count downwards from the top, so the last row to store its number is the lowest one
        // with a texel that is not fully clear.
        for (uint32_t y = 0; y < image->height; ++y)
            for (uint32_t x = 0; x < image->width; ++x)
                if (image->pixels[(y * image->width + x) * 4 + 3] != 0) lowest = static_cast<int>(y);
        // Still -1 here means every texel was clear.
        ASSERT_GE(lowest, 0) << row.texture_path;
        // The pivot is a fraction of the height and is cut to a whole row before the outline's two
        // rows are added: 0.9 of 64 is 57.6, so row 59 is the lowest allowed.
        EXPECT_LE(lowest, static_cast<int>(row.pivot_y * image->height) + 2) << row.texture_path;
    }
}

TEST_F(StartupTree, CaveSpritesFillTheirCropRectangles) {
    for (const CaveDecorationAsset& cave : CaveDecorationCatalogue()) {
        const PixelRect crop{cave.x, cave.y, cave.width, cave.height};
        const auto image = DecodePngFile(Root() / "sprites/cave" / (cave.name + ".png"), crop);
        ASSERT_TRUE(image) << cave.name;
        size_t opaque = 0;
        for (size_t i = 3; i < image->pixels.size(); i += 4) opaque += image->pixels[i] ? 1 : 0;
        // Bytes / 4 gives texels and / 8 an eighth of them: a 32 x 32 picture has 4096 bytes,
        // hence 1024 texels, and needs at least 129 that are not fully clear.
        EXPECT_GT(opaque, image->pixels.size() / 4 / 8) << cave.name;
    }
}

TEST_F(StartupTree, SkySpritesHaveTheirExactSizes) {
    const std::filesystem::path folder = Root() / "sky" / "sprites";
    // The returned sprite is not looked at; an exception from the reader is what fails the test,
    // here and for the stars.
    for (int i = 0; i < kCloudSpriteCount; ++i) EXPECT_NO_THROW(ReadSkySprite(folder, "cloud" + std::to_string(i), kCloudSpriteSize));
    for (int set = 0; set < kStarSetCount; ++set)
        for (int frame = 0; frame < kStarFrames; ++frame)
            EXPECT_NO_THROW(ReadSkySprite(folder, "star" + std::to_string(set) + "_" + std::to_string(frame), StarSetDefinition(set).size));
}

TEST_F(StartupTree, RidingPictureIs640By360) {
    const auto image = DecodePngFile(Root() / "horse/first_person.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 640u);
    EXPECT_EQ(image->height, 360u);
}

TEST_F(StartupTree, CivilianSetsAreCompleteUniformAndStandOnOneRow) {
    CharacterArtRegistry registry;
    registry.Load(Root() / "characters");
    EXPECT_TRUE(registry.Messages().empty());
    for (const char* set : {"civilian_male_01", "civilian_female_01"}) {
        const CharacterAppearance& a = registry.Appearance(set);
        // The word "male" also occurs inside "female", so the longer word is the one that tells
        // the sets apart.
        EXPECT_EQ(a.female, std::string(set).find("female") != std::string::npos ? 1 : 0);
        // Both maps are keyed by a measured value and count the frames that share it, so a uniform
        // set ends with a single key in each. They start afresh for each set: the two sets may
        // differ from one another.
        std::map<std::pair<uint32_t, uint32_t>, int> sizes;
        std::map<int, int> groundRows;
        for (int clip = 0; clip < kCharacterClipCount; ++clip) {
            for (const CharacterFrame& frame : a.frames[static_cast<size_t>(clip)]) {
                for (const std::string& path : frame) {
                    // The registry's paths are opened as they stand, without Root() in front.
                    const auto image = DecodePngFile(path);
                    ASSERT_TRUE(image) << path;
                    EXPECT_TRUE(AlphaIsBinary(*image)) << path;
                    ++sizes[{image->width, image->height}];
                    // The starting values lie outside the picture, so the first drawn texel
                    // replaces all three. A clear frame among drawn ones leaves -1 as its lowest
                    // row, a second key in groundRows that fails the check below.
                    int lowest = -1;
                    int left = static_cast<int>(image->width);
                    int right = -1;
                    for (uint32_t y = 0; y < image->height; ++y)
                        for (uint32_t x = 0; x < image->width; ++x)
                            if (image->pixels[(y * image->width + x) * 4 + 3]) {
                                lowest = static_cast<int>(y);
                                left = std::min(left, static_cast<int>(x));
                                right = std::max(right, static_cast<int>(x));
                            }
                    ++groundRows[lowest];
                    // The body is centred: neither side runs off the picture.
                    EXPECT_GT(left, 0) << path;
                    // With the check above, a clear column is kept on both sides: in a picture 64
                    // wide, the body stays within columns 1 to 62.
                    EXPECT_LT(right, static_cast<int>(image->width) - 1) << path;
                }
            }
        }
        EXPECT_EQ(sizes.size(), 1u) << set;
        EXPECT_EQ(groundRows.size(), 1u) << set;
    }
}

// Maps each file's path below the root to its bytes. Relative keys let trees in different folders
// compare equal.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Folders get no entry of their own, so an empty one makes no difference to a comparison.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Stream buffer iterators take every byte as it is; formatted reading would skip bytes
        // that look like white space.
        files[std::filesystem::relative(entry.path(), root).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// A fresh run writes the same files and bytes as the build's run did.
TEST_F(StartupTree, ASecondRunWritesTheSameBytes) {
    const std::filesystem::path again = Generate("vantrel_assetgen_again");
    // Map equality covers names and contents, so a missing or extra file fails as a changed byte
    // does. Comparing inside EXPECT_TRUE keeps a failure from printing both trees' bytes, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ReadTree(again) == ReadTree(Root()));
    // Reached after a mismatch too, as the check above is non-fatal.
    std::filesystem::remove_all(again);
}

}  // namespace
}  // namespace vantrel
