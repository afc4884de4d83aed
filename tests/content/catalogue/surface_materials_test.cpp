/*
 * Checks how buildings, dungeons and named materials are mapped to texture aliases in the pack,
 * and which of those textures are clamped. Fixed cases pin individual choices, including odd input
 * such as unknown surface names and styles out of range. A sweep over kinds, guilds, variants and
 * styles then confirms that the aliases produced exist in the manifest. Renaming an alias
 * therefore means changing the manifest, the mapping and the expected strings together.
 */
#include "content/catalogue/surface_materials.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/catalogue/texture_pack_manifest.h"

namespace vantrel {
namespace {

// These values are the kind numbers that go first in a BuildingSurfaceKey, and the sweep further
// down relies on them running from 0 to 5 without a gap.
constexpr int32_t kHouse = 0, kShop = 1, kInn = 2, kTemple = 3, kGuildHall = 4, kCastle = 5;

TEST(BuildingSurfaceTexture, PicksByKindGuildInteriorAndVariant) {
    // The key's braces hold kind, guild kind, the flag for having no interior, and the wall
    // variant, in that order.
    struct Case {
        BuildingSurfaceKey building;
        const char* surface;
        const char* expected;
    };
    // With the no-interior flag set, a house takes the castle wall and a mages' hall the castle
    // door, so the flag outranks kind and guild. Guild kind 1 gets the mages' door, while 0 and 2
    // both get the fighters' one. Surface names are case-sensitive: "Wall" and "" give the same
    // result as "roof". The largest 32-bit variant must pick the same house wall as variant 0.
    const Case cases[] = {
        {{kHouse, 0, false, 4}, "wall", "pack/building_walls_exterior_village_lime_render"},
        {{kHouse, 0, false, 0}, "wall", "pack/building_walls_exterior_village_oak_lime_timber_plaster"},
        {{kHouse, 0, false, 0xFFFFFFFFu}, "wall", "pack/building_walls_exterior_village_oak_lime_timber_plaster"},
        {{kHouse, 0, false, 2}, "interior", "pack/building_walls_interior_village_slim_timber_plaster"},
        {{kCastle, 0, false, 1}, "wall", "pack/castle_ext_dressed_granite"},
        {{kHouse, 0, true, 1}, "wall", "pack/castle_ext_dressed_granite"},
        {{kGuildHall, 1, true, 0}, "door", "pack/castle_fortified_oak_door"},
        {{kGuildHall, 1, false, 0}, "door", "pack/doors_mages_indigo_panel"},
        {{kGuildHall, 0, false, 0}, "door", "pack/doors_fighters_reinforced_panel"},
        {{kGuildHall, 2, false, 0}, "door", "pack/doors_fighters_reinforced_panel"},
        {{kInn, 0, false, 0}, "window", "pack/windows_village_leaded_panel"},
        {{kShop, 0, false, 1}, "wall", "pack/building_walls_exterior_market_redbrick_running_bond"},
        {{kShop, 0, false, 0}, "ceiling", "pack/ceilings_shop_painted_timber_slats"},
        {{kTemple, 0, false, 0}, "roof", "pack/roofs_slate_maintained"},
        {{kTemple, 0, false, 0}, "Wall", "pack/roofs_slate_maintained"},
        {{kTemple, 0, false, 0}, "", "pack/roofs_slate_maintained"},
        {{kTemple, 0, false, 0}, "floor", "pack/floors_interior_temple_limestone_slabs"},
        {{kGuildHall, 1, false, 0}, "roof", "pack/roofs_fishscale_tiles"},
        {{kCastle, 0, false, 0}, "window", "pack/castle_chamber_leaded_window"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildingSurfaceTexture(c.building, c.surface), c.expected)
            << c.building.kind << " " << c.building.guild_kind << " " << c.surface;
    }
}

TEST(DungeonSurfaceTexture, ClampsStyleAndFallsBackToTheOuterWall) {
    // Styles run from 0 to 3. Below that the cave is used and above it the abandoned fort, so -1
    // acts as 0 and 7 as 3.
    EXPECT_EQ(DungeonSurfaceTexture(-1, "wall"), "pack/dungeon_cave_wall_dry_rock");
    EXPECT_EQ(DungeonSurfaceTexture(7, "floor"), "pack/dungeon_abandoned_fort_floor_dirty_flags");
    EXPECT_EQ(DungeonSurfaceTexture(0, "door"), "pack/doors_fort_weathered_panel");
    // The exterior is separate from the inner wall: for style 2 it is aged rubble, while the
    // material dungeon_wall2 is the dressed tomb stone.
    EXPECT_EQ(DungeonSurfaceTexture(2, "exterior"), "pack/dungeon_crypt_wall_aged_rubble");
    EXPECT_EQ(DungeonSurfaceTexture(1, "ceiling"), "pack/dungeon_mine_ceiling_exposed_cutrock");
}

TEST(SurfaceMaterialPackMap, HoldsTheFiftyNineMaterials) {
    const auto& map = SurfaceMaterialPackMap();
    EXPECT_EQ(map.size(), 59u);
    // The cases sit where a numbered run changes texture, such as settlement_wall13 to 15 or
    // city_5 to 7, since a shift by one shows there first.
    const std::pair<const char*, const char*> cases[] = {
        {"stone", "pack/building_walls_exterior_village_rough_limestone"},
        {"dungeon_door", "pack/doors_fort_weathered_panel"},
        {"settlement_wall0", "pack/building_walls_exterior_village_oak_lime_timber_plaster"},
        {"settlement_wall13", "pack/building_walls_exterior_village_lime_render"},
        {"settlement_wall14", "pack/building_walls_exterior_village_rough_limestone"},
        {"settlement_wall15", "pack/castle_ext_dressed_granite"},
        {"settlement_wall17", "pack/castle_ext_dressed_granite"},
        {"settlement_roof0", "pack/roofs_clay_flat_maintained"},
        {"dungeon_wall2", "pack/dungeon_crypt_wall_tomb_dressed"},
        {"dungeon_ceiling3", "pack/dungeon_abandoned_fort_ceiling_board_underside"},
        {"city_1", "pack/building_walls_exterior_village_oak_lime_timber_plaster"},
        {"city_5", "pack/building_walls_exterior_village_lime_render"},
        {"city_6", "pack/building_walls_exterior_village_rough_limestone"},
        {"city_7", "pack/building_walls_exterior_inn_ochre_lime_render"},
        {"city_12", "pack/building_walls_exterior_temple_pale_ashlar"},
        {"city_13", "pack/building_walls_exterior_fighters_grey_ashlar"},
        {"city_14", "pack/building_walls_exterior_mages_cool_ashlar"},
        {"city_16", "pack/roofs_thatch_maintained"},
    };
    for (const auto& [name, alias] : cases) {
        const auto it = map.find(name);
        // The ASSERT has to come before it->second, because the end iterator must not be
        // dereferenced.
        ASSERT_NE(it, map.end()) << name;
        EXPECT_EQ(it->second, alias) << name;
    }
    // These names lie just outside the numbered runs: settlement walls end at 17, city numbers
    // start at 1 and dungeon walls stop before 4.
    for (const char* absent : {"settlement_wall18", "city_0", "city_18", "dungeon_wall4"}) {
        EXPECT_EQ(map.count(absent), 0u) << absent;
    }
}

TEST(SurfaceMaterials, EveryAliasIsAManifestRow) {
    std::set<std::string> aliases;
    // A set holds an alias once, so count gives 0 or 1 below. The test shows that an alias exists,
    // not that the manifest lists it a single time.
    for (const TexturePackEntry& row : TexturePackManifest()) aliases.insert(row.alias);
    for (const auto& [name, alias] : SurfaceMaterialPackMap()) EXPECT_EQ(aliases.count(alias), 1u) << name;
    // The loops make 6 * 2 * 2 * 3 * 7 = 504 lookups, so a mistyped alias is found even in a
    // combination that the fixed cases above leave out.
    for (int32_t kind = 0; kind <= 5; ++kind) {
        for (int32_t guild = 0; guild <= 1; ++guild) {
            for (bool no_interior : {false, true}) {
                for (uint32_t variant = 0; variant < 3; ++variant) {
                    for (const char* surface : {"wall", "interior", "floor", "ceiling", "door", "window", "roof"}) {
                        const std::string alias = BuildingSurfaceTexture({kind, guild, no_interior, variant}, surface);
                        EXPECT_EQ(aliases.count(alias), 1u) << alias;
                    }
                }
            }
        }
    }
    for (int32_t style = 0; style <= 3; ++style) {
        for (const char* surface : {"wall", "floor", "ceiling", "door", "exterior"}) {
            // The style and surface are printed on failure because the alias itself is not kept in
            // a variable here.
            EXPECT_EQ(aliases.count(DungeonSurfaceTexture(style, surface)), 1u) << style << surface;
        }
    }
}

TEST(IsClampedPackTexture, AnswersAliasesAndMaterialNames) {
    // An alias needs its "pack/" prefix: the oak door is clamped with it and not without it.
    // Material names are answered too, and a name of neither sort, or an empty one, gives false.
    const std::pair<const char*, bool> cases[] = {
        {"settlement_door", true},
        {"settlement_window", true},
        {"dungeon_door", true},
        {"pack/doors_home_oak_panel", true},
        {"doors_home_oak_panel", false},
        {"stone", false},
        {"settlement_wall3", false},
        {"pack/terrain_lush_meadow_grass", false},
        {"underwater/kelp_fan_broad/3", false},
        {"", false},
    };
    for (const auto& [name, clamped] : cases) EXPECT_EQ(IsClampedPackTexture(name), clamped) << name;
    int clamped_materials = 0;
    // A true answer adds 1, so the total covers the keys of the whole map and not just the names
    // listed above. A further clamped material has to raise the expected 3.
    for (const auto& entry : SurfaceMaterialPackMap()) clamped_materials += IsClampedPackTexture(entry.first);
    EXPECT_EQ(clamped_materials, 3);
}

}  // namespace
}  // namespace vantrel
