/*
 * Turns a building or dungeon surface into a "pack/..." alias through constant tables, and keeps
 * two lookup maps derived from them. The texture functions choose a table row from the kind or
 * style and a column from the surface text. The material map is filled by calling those functions
 * with fixed keys, and the clamp flags then join that map to the texture manifest. Both maps are
 * function-local statics built on first use, and the dependency runs one way: the flags ask for
 * the material map, which asks for neither.
 */
#include "content/catalogue/surface_materials.h"

#include <array>

#include "content/catalogue/texture_pack_manifest.h"

namespace vantrel {
namespace {

// The order here is the column order of kBuildingTable, so a new surface needs a name at the same
// place in all seven rows. A row left short would still compile, with null pointers at its end
// that PackAlias cannot append. kBuildingColumns is the count that sizes the rows.
enum BuildingColumn { kWall, kInterior, kFloor, kCeiling, kDoor, kWindow, kRoof, kBuildingColumns };

// Style rows: 0 houses, 1 shops, 2 inns, 3 temples, 4 fighters' guild halls,
// 5 mages' guild halls, 6 castles and every building without an interior.
// Row 0's outer wall is replaced by one of the village renders below.
constexpr std::array<std::array<const char*, kBuildingColumns>, 7> kBuildingTable = {{
    {"building_walls_exterior_village_oak_lime_timber_plaster",
     "building_walls_interior_village_slim_timber_plaster", "floors_interior_village_oak_board",
     "ceilings_home_lime_plaster", "doors_home_oak_panel", "windows_village_leaded_panel",
     "roofs_thatch_maintained"},
    {"building_walls_exterior_market_redbrick_running_bond",
     "building_walls_interior_shop_clean_redbrick", "floors_interior_shop_oak_basket_parquet",
     "ceilings_shop_painted_timber_slats", "doors_shop_hardwood_panel",
     "windows_shop_divided_amber_panel", "roofs_clay_flat_maintained"},
    {"building_walls_exterior_inn_ochre_lime_render", "building_walls_interior_inn_warm_plaster",
     "floors_interior_inn_wide_pine_boards", "ceilings_inn_dark_oak_boards", "doors_inn_oak_panel",
     "windows_village_leaded_panel", "roofs_oak_shingles_maintained"},
    {"building_walls_exterior_temple_pale_ashlar",
     "building_walls_interior_temple_lime_geometric_plaster",
     "floors_interior_temple_limestone_slabs", "ceilings_temple_pale_stone_panels",
     "doors_temple_stone_panel", "windows_temple_geometric_panel", "roofs_slate_maintained"},
    {"building_walls_exterior_fighters_grey_ashlar",
     "building_walls_interior_fighters_fitted_greystone",
     "floors_interior_fighters_grey_flagstones", "ceilings_fighters_oak_squares",
     "doors_fighters_reinforced_panel", "windows_guild_cool_leaded_panel", "roofs_slate_weathered"},
    {"building_walls_exterior_mages_cool_ashlar", "building_walls_interior_mages_cool_plaster",
     "floors_interior_mages_square_slate", "ceilings_mages_bluegrey_plaster",
     "doors_mages_indigo_panel", "windows_guild_cool_leaded_panel", "roofs_fishscale_tiles"},
    {"castle_ext_dressed_granite", "castle_int_hall_ashlar", "castle_int_hall_flags",
     "castle_int_timber_coffer_ceiling", "castle_fortified_oak_door",
     "castle_chamber_leaded_window", "castle_ext_slate_roof"},
}};

// Indexed by style_variant modulo 3, so a change of length needs the same change in
// BuildingSurfaceTexture.
constexpr std::array<const char*, 3> kVillageRenders = {
    "building_walls_exterior_village_oak_lime_timber_plaster",
    "building_walls_exterior_village_lime_render",
    "building_walls_exterior_village_rough_limestone",
};

// Not interchangeable with BuildingColumn: there is no interior, window or roof here, so a door is
// column 3 instead of 4.
enum DungeonColumn { kDungeonWall, kDungeonFloor, kDungeonCeiling, kDungeonDoor, kDungeonOuter, kDungeonColumns };

constexpr std::array<std::array<const char*, kDungeonColumns>, 4> kDungeonTable = {{
    {"dungeon_cave_wall_dry_rock", "dungeon_cave_floor_compacted_clay",
     "dungeon_cave_ceiling_fractured_rock", "doors_fort_weathered_panel",
     "dungeon_cave_wall_fractured_outcrop"},
    {"dungeon_mine_wall_pickworked_rock", "dungeon_mine_floor_rock_dust",
     "dungeon_mine_ceiling_exposed_cutrock", "dungeon_mine_door_banded_plank",
     "dungeon_mine_wall_worked_pitface"},
    {"dungeon_crypt_wall_tomb_dressed", "dungeon_crypt_floor_worn_slabs",
     "dungeon_crypt_ceiling_flat_stone", "dungeon_crypt_door_ironbound_oak",
     "dungeon_crypt_wall_aged_rubble"},
    {"dungeon_abandoned_fort_wall_old_ashlar", "dungeon_abandoned_fort_floor_dirty_flags",
     "dungeon_abandoned_fort_ceiling_board_underside",
     "dungeon_abandoned_fort_door_heavy_gatepanel",
     "dungeon_abandoned_fort_wall_weathered_rubble"},
}};

BuildingColumn BuildingColumnOf(std::string_view surface) {
    if (surface == "wall") return kWall;
    if (surface == "interior") return kInterior;
    if (surface == "floor") return kFloor;
    if (surface == "ceiling") return kCeiling;
    if (surface == "door") return kDoor;
    if (surface == "window") return kWindow;
    return kRoof;
}

DungeonColumn DungeonColumnOf(std::string_view surface) {
    if (surface == "wall") return kDungeonWall;
    if (surface == "floor") return kDungeonFloor;
    if (surface == "ceiling") return kDungeonCeiling;
    if (surface == "door") return kDungeonDoor;
    return kDungeonOuter;
}

// The tables hold bare names. The prefix is added here so that the results have the form of the
// manifest's aliases.
std::string PackAlias(const char* name) { return std::string("pack/") + name; }

using MaterialMap = std::map<std::string, std::string, std::less<>>;
using ClampFlags = std::map<std::string, bool, std::less<>>;

// Runs inside the static initialisation of SurfaceMaterialPackMap, so nothing called from here may
// ask for that map again; re-entering the initialisation is undefined behaviour.
MaterialMap BuildSurfaceMaterialPackMap() {
    MaterialMap map;
    // A repeated key would replace the earlier value. The keys below are distinct and add up to 9
    // + 18 + 3 + 12 + 17 = 59.
    const auto put = [&](std::string key, std::string value) { map.insert_or_assign(std::move(key), std::move(value)); };

    put("stone", "pack/building_walls_exterior_village_rough_limestone");
    put("floor", "pack/floors_interior_village_oak_board");
    put("wood", "pack/shared_materials_oak_long_grain");
    put("grass_green", "pack/terrain_lush_meadow_grass");
    put("terrain_desert", "pack/terrain_pale_river_sand");
    put("settlement_door", "pack/doors_home_oak_panel");
    put("settlement_window", "pack/windows_village_leaded_panel");
    put("dungeon_timber", "pack/dungeon_mine_trim_support_timber");
    put("dungeon_door", "pack/doors_fort_weathered_panel");

    for (uint32_t j = 0; j <= 17; ++j) {
        // Walls 0-14 are houses that cycle through the three renders: settlement_wall4 has variant
        // 4 % 3 = 1, the lime render. Walls 15-17 are castles, where the variant has no effect.
        const BuildingSurfaceKey building{j <= 14 ? 0 : 5, 0, false, j % 3};
        put("settlement_wall" + std::to_string(j), BuildingSurfaceTexture(building, "wall"));
    }

    put("settlement_roof0", "pack/roofs_clay_flat_maintained");
    put("settlement_roof1", "pack/roofs_slate_maintained");
    put("settlement_roof2", "pack/roofs_thatch_maintained");

    for (int32_t s = 0; s <= 3; ++s) {
        for (const char* surface : {"wall", "floor", "ceiling"}) {
            put(std::string("dungeon_") + surface + std::to_string(s), DungeonSurfaceTexture(s, surface));
        }
    }

    // The numbered city materials: house walls 1-6, then inn, temple,
    // fighters' and mages' guild walls twice over, then three house roofs.
    constexpr std::array<std::array<int32_t, 2>, 17> kCityKindAndGuild = {{
        {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {2, 0}, {3, 0}, {4, 0},
        {4, 1}, {2, 0}, {3, 0}, {4, 0}, {4, 1}, {0, 0}, {0, 0}, {0, 0},
    }};
    for (uint32_t m = 1; m <= 17; ++m) {
        const auto [kind, guild] = kCityKindAndGuild[m - 1];
        // For city_9, entry 8 is {4, 0}, which gives the fighters' guild wall. The variant matters
        // just for the house walls 1-6; the three roofs 15-17 all come out as the same thatch.
        const BuildingSurfaceKey building{kind, guild, false, (m - 1) % 3};
        put("city_" + std::to_string(m), BuildingSurfaceTexture(building, m <= 14 ? "wall" : "roof"));
    }
    return map;
}

ClampFlags BuildPackClampFlags() {
    ClampFlags flags;
    for (const TexturePackEntry& row : TexturePackManifest()) flags.insert_or_assign(row.alias, row.clamp);
    for (const auto& [material, alias] : SurfaceMaterialPackMap()) {
        // try_emplace keeps the flag of an alias already entered from the manifest and adds a
        // missing one as unclamped, so a material inherits the flag of its texture. The manifest
        // loop must therefore come first, or the materials would all be recorded as unclamped.
        const bool clamp = flags.try_emplace(alias, false).first->second;
        flags.insert_or_assign(material, clamp);
    }
    return flags;
}

}  // namespace

std::string BuildingSurfaceTexture(const BuildingSurfaceKey& building, std::string_view surface) {
    // No interior comes first: any building without one is drawn as a castle.
    int row = building.kind;
    if (building.no_interior || building.kind == 5) {
        row = 6;
    } else if (building.kind == 4) {
        // Guild halls span two rows, which is why castles sit at row 6 although their kind is 5.
        // Kinds 0-3 are their own row number, and the table lookup below relies on that range.
        row = building.guild_kind == 1 ? 5 : 4;
    }
    const BuildingColumn column = BuildingColumnOf(surface);
    // Tests the row and not the kind, so a house without an interior, moved to row 6 above, keeps
    // the castle wall.
    if (column == kWall && row == 0) return PackAlias(kVillageRenders[building.style_variant % 3]);
    return PackAlias(kBuildingTable[static_cast<size_t>(row)][column]);
}

std::string DungeonSurfaceTexture(int32_t style, std::string_view surface) {
    // Style -2 reads row 0 and style 7 reads row 3.
    const int32_t row = style < 0 ? 0 : style > 3 ? 3 : style;
    return PackAlias(kDungeonTable[static_cast<size_t>(row)][DungeonColumnOf(surface)]);
}

const std::map<std::string, std::string, std::less<>>& SurfaceMaterialPackMap() {
    static const MaterialMap map = BuildSurfaceMaterialPackMap();
    return map;
}

bool IsClampedPackTexture(std::string_view name) {
    static const ClampFlags flags = BuildPackClampFlags();
    // The map's transparent std::less<> lets find take the string_view without building a
    // temporary string.
    const auto it = flags.find(name);
    return it != flags.end() && it->second;
}

}  // namespace vantrel
