/*
 * Pins the texture pack manifest, and the list of external art files that includes it, to exact
 * sizes, names and order. Rows are read by index where order matters and through the Row lookup
 * where only the alias matters. The manifest falls into two blocks: rows 0 to 241 have pack
 * aliases, and rows 242 to 433 have underwater animation frames, eight consecutive rows to an
 * animation. Adding, removing or moving a row means updating the counts and indices here.
 */
#include "content/catalogue/texture_pack_manifest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "content/catalogue/decoration_asset.h"
#include "content/catalogue/external_art_files.h"

namespace vantrel {
namespace {

// Searches the manifest from the front and returns a pointer to the matching row, or null when no
// alias matches. The string_view comparison goes by characters and respects case.
const TexturePackEntry* Row(std::string_view alias) {
    for (const TexturePackEntry& row : TexturePackManifest()) {
        if (alias == row.alias) return &row;
    }
    return nullptr;
}

TEST(TexturePackManifest, NamedRowsAndCounts) {
    const auto& rows = TexturePackManifest();
    // Fatal on a mismatch, because the fixed indices below reach up to 433.
    ASSERT_EQ(rows.size(), 434u);
    EXPECT_STREQ(rows[0].alias, "pack/building_walls_exterior_village_oak_lime_timber_plaster");
    EXPECT_STREQ(rows[0].path,
                 "textures/buildings/exterior/walls/building_walls_exterior_village_oak_lime_timber_plaster.png");
    EXPECT_FALSE(rows[0].clamp);
    EXPECT_STREQ(rows[241].alias, "pack/windows_mine_boarded_panel");
    EXPECT_STREQ(rows[242].alias, "underwater/bubbles_fine_stream/0");
    EXPECT_STREQ(rows[242].path, "decorations/underwater/bubbles_fine_stream/bubbles_fine_stream_f01.png");
    EXPECT_STREQ(rows[433].alias, "underwater/soft_coral_finger/7");
    EXPECT_STREQ(rows[433].path, "decorations/underwater/soft_coral_finger/soft_coral_finger_f08.png");
    EXPECT_STREQ(Row("pack/castle_ext_slate_roof")->path, "textures/castle/exterior/roofs/castle_ext_slate_roof.png");

    int clamped = 0;
    std::set<std::string_view> aliases, paths;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string_view alias = rows[i].alias;
        const std::string_view path = rows[i].path;
        // A bool adds as 0 or 1, so this counts the clamped rows for the total checked after the
        // loop.
        clamped += rows[i].clamp;
        EXPECT_TRUE(aliases.insert(alias).second) << alias;
        EXPECT_TRUE(paths.insert(path).second) << path;
        if (i < 242) {
            // "pack/<name>" loads "textures/<group>/<name>.png".
            ASSERT_TRUE(alias.starts_with("pack/")) << alias;
            EXPECT_TRUE(path.starts_with("textures/")) << path;
            EXPECT_TRUE(path.ends_with("/" + std::string(alias.substr(5)) + ".png")) << path;
        } else {
            // Row 433 gives (433 - 242) % 8 = 7: its alias counts frames from zero and ends in 7,
            // while its file counts from one and ends in f08.
            const size_t frame = (i - 242) % 8;
            EXPECT_TRUE(alias.starts_with("underwater/")) << alias;
            EXPECT_EQ(alias.back(), static_cast<char>('0' + frame)) << alias;
            // Drops the 11 characters of "underwater/" in front and the two of "/7" at the end, 13
            // together, which leaves the animation name. It relies on the frame being a single
            // digit.
            const std::string animation(alias.substr(11, alias.size() - 13));
            EXPECT_EQ(path, "decorations/underwater/" + animation + "/" + animation + "_f0" +
                                std::to_string(frame + 1) + ".png");
            EXPECT_FALSE(rows[i].clamp);
        }
    }
    EXPECT_EQ(clamped, 31);
}

TEST(TexturePackManifest, ClampFlagsOnPanelsOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"pack/doors_home_oak_panel", true},
        {"pack/doors_oak_plank_construction", false},
        {"pack/windows_clouded_glass_material", false},
        {"pack/windows_shop_slatted_shutter", false},
        {"pack/windows_mine_boarded_panel", true},
        {"pack/dungeon_crypt_prop_sarcophagus_panel", true},
        {"pack/castle_chamber_walnut_door", true},
    };
    for (const auto& [alias, clamp] : cases) {
        const TexturePackEntry* row = Row(alias);
        ASSERT_NE(row, nullptr) << alias;
        EXPECT_EQ(row->clamp, clamp) << alias;
    }
    // Lookup misses: a capital letter is enough to lose the match, and frame 8 is one past the
    // last of the eight.
    EXPECT_EQ(Row("pack/Doors_home_oak_panel"), nullptr);
    EXPECT_EQ(Row("underwater/soft_coral_finger/8"), nullptr);
}

TEST(ExternalArtFiles, ListsEveryDecorationAndManifestFileOnce) {
    const auto files = ExternalArtFiles();
    // Decoration files come first and manifest files last, 830 together, so the back of the list
    // is the path of manifest row 433.
    EXPECT_EQ(files.size(), 396u + 434u);
    const std::set<std::string_view> unique(files.begin(), files.end());
    EXPECT_EQ(unique.size(), files.size());
    EXPECT_EQ(files.front(), DecorationCatalogue().front().texture_path);
    EXPECT_EQ(files.back(), "decorations/underwater/soft_coral_finger/soft_coral_finger_f08.png");
    for (std::string_view file : files) {
        EXPECT_TRUE(file.ends_with(".png")) << file;
        EXPECT_TRUE(file.starts_with("decorations/") || file.starts_with("textures/")) << file;
        EXPECT_EQ(file.find(".."), std::string_view::npos) << file;
    }
}

}  // namespace
}  // namespace vantrel
