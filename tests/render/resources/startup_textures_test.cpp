// Start-up loading on a generated tree: the texture set and the sky sprites
// load, and each fails with its own message when one file of a class is gone.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "actors/art/character_art_registry.h"
#include "content/catalogue/decoration_asset.h"
#include "platform/diagnostics/startup_diagnostics.h"
#include "content/catalogue/surface_materials.h"
#include "content/catalogue/texture_pack_manifest.h"
#include "render/effects/visual_effects.h"
#include "render/resources/render_resources.h"
#include "render/resources/startup_art.h"
#include "render/sky/sky_sprites.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/special_files.h"

namespace vantrel {
namespace {

class StartupTextures : public testing::GlTest {
protected:
    static void SetUpTestSuite() {
        // The tests move files in and out, so each process works on its own
        // hard-linked copy of the start-up tree the build wrote.
        root_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                          ("vantrel_startup_fixture_" + std::to_string(getpid())));
        std::filesystem::remove_all(*root_);
        // Hard links are safe: the tests rename and replace files in the copy
        // but never write into one.
        std::filesystem::copy(VANTREL_STARTUP_TREE, *root_,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::create_hard_links);
    }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(*root_);
        delete root_;
    }
    static const std::filesystem::path& Root() { return *root_; }

    // Loads with `relative` moved away; returns the error text ("" when none).
    std::string LoadWithout(const std::string& relative) {
        const std::filesystem::path file = Root() / relative;
        const std::filesystem::path aside = Root() / "aside.tmp";
        std::filesystem::rename(file, aside);
        std::string message;
        try {
            resources_.LoadStartupTextures(Root());
        } catch (const std::exception& e) {
            message = e.what();
        }
        std::filesystem::rename(aside, file);
        return message;
    }

    RenderResources resources_;

private:
    static inline std::filesystem::path* root_ = nullptr;
};

TEST_F(StartupTextures, TheGeneratedTreeLoadsWhole) {
    ASSERT_NO_THROW(resources_.LoadStartupTextures(Root()));
    for (const char* name : {"pack/terrain_lush_meadow_grass", "pack/windows_village_leaded_panel/night_glass", "vfx/0/7", "ocean15",
                             "settlement_wall0", "stone", "cave_decor/cavedecoA1", "terrain_authored_5", "tree_authored",
                             "civilian/civilian_male_01/idle1_S", "civilian/civilian_female_01/attack1_NE", "settlement_emblem3",
                             "test_blue", "underwater/kelp_fan_broad/7"})
        EXPECT_NE(resources_.TextureByName(name), 0u) << name;
    EXPECT_EQ(resources_.TextureByName("untextured"), 0u);
    EXPECT_EQ(resources_.TextureByName("deer_idle_25"), 0u);  // no fallback deer pictures shipped
    EXPECT_EQ(resources_.TextureByName("stone"), resources_.TextureByName(SurfaceMaterialPackMap().at("stone")));
    ASSERT_NE(resources_.TerrainMaterials(), nullptr);
    for (const TerrainPixels& t : resources_.TerrainMaterials()->materials) {
        EXPECT_EQ(t.width, 64);
        EXPECT_EQ(t.pixels.size(), 64u * 64u * 4u);
    }
    EXPECT_EQ(resources_.FoliageList(0).size(), 120u);
    const CharacterAppearance& civilian = CharacterArtRegistry::Instance().Appearance("civilian_male_01");
    EXPECT_GT(civilian.cropHeight, 40);
    EXPECT_LE(civilian.cropWidth, 64);
    EXPECT_GT(civilian.referenceHeight, 40);
    std::ifstream log(Root() / "civilian-assets.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Loaded civilian_female_01 crop "), std::string::npos) << text;
}

TEST_F(StartupTextures, EachClassReportsItsMissingFile) {
    const std::string pack = TexturePackManifest().front().path;
    EXPECT_EQ(LoadWithout(pack), "Missing world texture: " + pack);
    const std::string vfx = VfxDefinitionByKind(3).framePaths[2];
    EXPECT_EQ(LoadWithout(vfx), "Missing VFX frame: " + vfx);
    const std::string decoration = DecorationCatalogue()[200].texture_path;
    EXPECT_EQ(LoadWithout(decoration), "Missing decoration: " + decoration);
    EXPECT_EQ(LoadWithout("sprites/cave/cavedecoB8.png"), "Missing cave decoration: cavedecoB8");
    EXPECT_EQ(LoadWithout("characters"), "Missing character art root: " + (Root() / "characters").string());
}

// A frame of the only male civilian set that cannot be read ends start-up
// naming the file, as a missing world texture does: the game cannot do
// without a civilian set of each gender. The sets the scan refused are
// listed in civilian-assets.log beside the sets loaded.
TEST_F(StartupTextures, AnUnreadableCharacterFrameIsNamedAtStartUp) {
    const std::string frame = "characters/civilian_male_01/civilian_male_01_walk2_ne.png";
    const std::filesystem::path file = Root() / frame;
    const std::filesystem::path aside = Root() / "frame.tmp";
    std::filesystem::rename(file, aside);
    const std::filesystem::path broken = Root() / "characters" / "broken" / "broken_idle1_s.png";
    std::filesystem::create_directories(broken.parent_path());
    std::filesystem::create_hard_link(aside, broken);
    const struct {
        const char* what;
        std::function<void()> make;
    } frames[] = {
        {"empty file", [&] { std::ofstream(file).flush(); }},
        {"pipe", [&] { ::mkfifo(file.c_str(), 0644); }},
        {"link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
    };
    for (const auto& row : frames) {
        row.make();
        std::string message;
        try {
            resources_.LoadStartupTextures(Root());
        } catch (const std::exception& e) {
            message = e.what();
        }
        std::filesystem::remove(file);
        EXPECT_EQ(message.rfind("Unreadable character frame: " + frame + " (", 0), 0u) << row.what << ": " << message;
        std::ifstream log(Root() / "civilian-assets.log");
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("Incomplete or duplicate character set: broken\n"), std::string::npos) << text;
    }
    std::filesystem::rename(aside, file);
    std::filesystem::remove_all(broken.parent_path());
    ASSERT_NO_THROW(resources_.LoadStartupTextures(Root()));
}

// Links the files of the set `from` into a new set `to` of the tree, named
// for it.
void CopyCharacterSet(const std::filesystem::path& characters, const std::string& from, const std::string& to) {
    std::filesystem::create_directories(characters / to);
    for (const auto& entry : std::filesystem::directory_iterator(characters / from)) {
        std::string name = entry.path().filename().string();
        name.replace(0, from.size(), to);
        std::filesystem::create_hard_link(entry.path(), characters / to / name);
    }
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A set with a frame that cannot be read, is of another size or is missing
// is skipped and said in civilian-assets.log while the game has other art
// for what it dresses; start-up ends naming the file only when the game
// cannot do without the set: the last set of a town role and gender. A
// spider needs none (it is drawn as a box).
TEST_F(StartupTextures, ABrokenSetIsSkippedUnlessTheGameCannotDoWithoutIt) {
    const std::filesystem::path characters = Root() / "characters";
    std::string otherSize;  // 128 x 128, unlike any frame
    for (const TexturePackEntry& entry : TexturePackManifest())
        if (std::string(entry.alias) == "pack/environment_river_water_ripples") otherSize = entry.path;
    ASSERT_FALSE(otherSize.empty());
    const struct {
        const char* what;
        std::vector<std::string> sets;  // made from civilian_male_01; the last has its walk2_ne frame replaced
        std::function<void(const std::filesystem::path&)> make;  // none: the frame is missing
        std::string refusal;  // start of the message; empty when start-up goes on
    } rows[] = {
        {"an empty frame of a second civilian set", {"civilian_male_02"},
         [](const std::filesystem::path& f) { std::ofstream(f).flush(); }, ""},
        {"a pipe in a second civilian set", {"civilian_male_02"},
         [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0644); }, ""},
        {"a frame of another size in the spider", {"spider"},
         [&](const std::filesystem::path& f) { std::filesystem::create_hard_link(Root() / otherSize, f); }, ""},
        {"an empty frame of a second guard set", {"city_guard_male_01", "city_guard_male_02"},
         [](const std::filesystem::path& f) { std::ofstream(f).flush(); }, ""},
        {"a link to /dev/zero in the only male guard set", {"city_guard_male_01"},
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "Unreadable character frame: characters/city_guard_male_01/city_guard_male_01_walk2_ne.png ("},
        {"a frame of another size in the only female gem seller set", {"gem_seller_female_01"},
         [&](const std::filesystem::path& f) { std::filesystem::create_hard_link(Root() / otherSize, f); },
         "Mismatched character frame: characters/gem_seller_female_01/gem_seller_female_01_walk2_ne.png (128x128 where "
         "the set's frames are 64x64)"},
        {"a frame missing from a second civilian set", {"civilian_male_02"}, {}, ""},
        {"a frame missing from the only king set", {"king"}, {},
         "Incomplete character set: king (characters/king/king_walk2_ne.png: missing)"},
    };
    for (const auto& row : rows) {
        for (const std::string& set : row.sets) CopyCharacterSet(characters, "civilian_male_01", set);
        const std::string broken = row.sets.back();
        const std::filesystem::path frame = characters / broken / (broken + "_walk2_ne.png");
        std::filesystem::remove(frame);
        if (row.make) row.make(frame);
        std::string message;
        try {
            resources_.LoadStartupTextures(Root());
        } catch (const std::exception& e) {
            message = e.what();
        }
        const std::string log = ReadText(Root() / "civilian-assets.log");
        for (const std::string& set : row.sets) std::filesystem::remove_all(characters / set);
        const std::string dropped = row.make ? "Skipped unreadable, mismatched or empty set: "
                                             : "Incomplete or duplicate character set: ";
        EXPECT_NE(log.find(dropped + broken + "\n"), std::string::npos) << row.what << ": " << log;
        if (row.refusal.empty()) {
            EXPECT_EQ(message, "") << row.what;
            EXPECT_FALSE(CharacterArtRegistry::Instance().Has(broken)) << row.what;
            EXPECT_EQ(resources_.TextureByName("civilian/" + broken + "/idle1_S"), 0u) << row.what;
            EXPECT_NE(resources_.TextureByName("civilian/civilian_male_01/idle1_S"), 0u) << row.what;
            // The file is named in the log.
            if (row.make) {
                EXPECT_NE(log.find("character frame: characters/" + broken + "/" + broken + "_walk2_ne.png ("),
                          std::string::npos)
                    << row.what << ": " << log;
            }
        } else {
            EXPECT_EQ(message.rfind(row.refusal, 0), 0u) << row.what << ": " << message;
            EXPECT_NE(log.find(message + "\n"), std::string::npos) << row.what << ": " << log;
        }
    }
    ASSERT_NO_THROW(resources_.LoadStartupTextures(Root()));
}

TEST_F(StartupTextures, AFemaleCivilianSetIsRequired) {
    EXPECT_EQ(LoadWithout("characters/civilian_female_01"), "No complete character sets for civilian_female");
}

TEST_F(StartupTextures, SkySpritesLoadAndAWrongSizeIsMissing) {
    SkySprites sky;
    ASSERT_NO_THROW(sky.Load(Root()));
    EXPECT_NE(sky.clouds[9], 0u);
    EXPECT_NE(sky.starAtlas, 0u);
    EXPECT_NE(sky.sun, 0u);
    EXPECT_NE(sky.moon, 0u);
    const std::filesystem::path star = Root() / "sky/sprites/star9_0.rgba";
    const std::filesystem::path aside = Root() / "star.tmp";
    std::filesystem::rename(star, aside);
    {
        std::ofstream small(star, std::ios::binary);
        small << std::string(16 * 16 * 4, '\x7f');
    }
    try {
        sky.Load(Root());
        ADD_FAILURE() << "a 16 x 16 star in a 32-pixel set loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Missing sky sprite: star9_0");
    }
    EXPECT_NE(sky.clouds[0], 0u);  // what loaded before the failure stays
    std::filesystem::remove(star);
    std::filesystem::rename(Root() / "sky/sprites/cloud4.rgba", star.parent_path() / "cloud.tmp");
    EXPECT_THROW(sky.Load(Root()), std::runtime_error);
    std::filesystem::rename(star.parent_path() / "cloud.tmp", Root() / "sky/sprites/cloud4.rgba");
    std::filesystem::rename(aside, star);
    sky.Release();
    EXPECT_EQ(sky.clouds[0], 0u);
}

TEST_F(StartupTextures, AMissingSkySpriteEndsStartUpWithItsMessage) {
    const std::filesystem::path diagnostics = Root() / "diagnostics.log";
    RedirectStartupDiagnostics(diagnostics);
    const std::filesystem::path star = Root() / "sky/sprites/star3_5.rgba";
    std::filesystem::rename(star, Root() / "star.tmp");
    SkySprites sky;
    std::string title;
    std::string text;
    const bool loaded = LoadStartupArt(resources_, sky, Root(), [&](const std::string& t, const std::string& m) {
        title = t;
        text = m;
    });
    std::filesystem::rename(Root() / "star.tmp", star);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(title, "Vantrel: Embermoor");
    EXPECT_EQ(text, "Missing sky sprite: star3_5");
    // One line of the diagnostics log, written as its every line is.
    std::ifstream log(diagnostics);
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find("ms | Missing sky sprite: star3_5 | tiles=0 "), std::string::npos) << line;
    sky.Release();
    EXPECT_TRUE(LoadStartupArt(resources_, sky, Root(), nullptr));
    sky.Release();
}

// A pipe or a link to an endless device in a sprite's place is refused at
// once, as a missing sprite is.
TEST_F(StartupTextures, ASkySpriteThatIsNoFileIsMissing) {
    const std::filesystem::path cloud = Root() / "sky/sprites/cloud2.rgba";
    std::filesystem::rename(cloud, Root() / "cloud.tmp");
    SkySprites sky;
    for (const SpecialFile& special : SpecialFiles(Root() / "special")) {
        std::filesystem::create_symlink(special.path, cloud);
        const auto start = std::chrono::steady_clock::now();
        try {
            sky.Load(Root());
            ADD_FAILURE() << special.what << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Missing sky sprite: cloud2") << special.what;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << special.what;
        std::filesystem::remove(cloud);
    }
    std::filesystem::rename(Root() / "cloud.tmp", cloud);
    std::filesystem::remove_all(Root() / "special");
    sky.Release();
}

TEST(OceanFrames, ScrollEightRowsAndFollowTheSourceSize) {
    std::vector<uint8_t> ripples(128 * 128 * 4);
    for (size_t i = 0; i < ripples.size(); ++i) ripples[i] = static_cast<uint8_t>(i / (128 * 4));  // row number
    EXPECT_EQ(OceanFrame(ripples, 128, 128, 0), ripples);
    EXPECT_EQ(OceanFrame(ripples, 128, 128, 1)[0], 8);
    EXPECT_EQ(OceanFrame(ripples, 128, 128, 15)[0], 120);
    // A 64 x 32 picture wraps within its own rows.
    std::vector<uint8_t> small(64 * 32 * 4);
    for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>(i / (64 * 4));
    const std::vector<uint8_t> frame = OceanFrame(small, 64, 32, 5);
    ASSERT_EQ(frame.size(), small.size());
    EXPECT_EQ(frame[0], 8);
    EXPECT_EQ(frame[31 * 64 * 4], (40 + 31) % 32);
}

}  // namespace
}  // namespace vantrel
