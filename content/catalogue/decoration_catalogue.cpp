/*
 * Holds the decoration props and wilderness plants as one constant table and hands it out as a
 * single shared vector. The rows are compiled in, their number is checked at compile time, and the
 * first call of the accessor copies them into the vector that later calls return again. Each row
 * fills the struct by position, so the values must follow the order of its members; swapping two
 * neighbouring floats or flags would still compile and silently change the meaning. Rows 0 to 185
 * are props with size class 0, rows 186 to 323 are wilderness plants and rocks, and rows 324 to
 * 395 are flower colour variants.
 */
#include "content/catalogue/decoration_asset.h"

#include <iterator>

namespace vantrel {
namespace {

// The compiled decoration table. Row order is part of the data: the flora pick
// lists keep it, and placed flora remember their position in those lists.
//
// Columns: id, texture path, category, on-surface, free-placement, width,
// height, pivot x, pivot y, placement radius, common, size class, base size,
// size variation, min size, max size, can-be-giant, dry-only, pick weight,
// density classes, giant min size, giant max size.
//
// The art measurements (width, pivots, radius) describe the sprite pictures.
// Rows whose pictures were measured carry those figures; the others follow one
// proportion per group that the art generator draws to: props 1.6 / 0.6 / 0.24
// wide by size word with the foot at (0.5, 0.875) and a radius of 0.4 x width;
// wilderness rows a width of base size x 2.5 (bushes), 1.6 (grass, flowers),
// 2.2 (rocks) or 128/110 (trees), the foot centred, and a radius of base size x
// 1.0, 0.45, 0.65, 0.92 or 0.3. Colour variants share their species' picture
// measurements.
constexpr DecorationAsset kRows[] = {
    {"decor/caves_cave_rocks_big_calcite_sail_formation_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_calcite_sail_formation_01.png",
     "caves_cave_rocks", false, false, 2.32727f, 2.32727f, 0.5f, 0.925781f, 0.9545f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 0
    {"decor/caves_cave_rocks_big_cave_basalt_shards_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_cave_basalt_shards_01.png",
     "caves_cave_rocks", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 1
    {"decor/caves_cave_rocks_big_cave_limestone_collapse_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_cave_limestone_collapse_01.png",
     "caves_cave_rocks", false, true, 2.79273f, 2.79273f, 0.800781f, 0.839844f, 1.2f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 2
    {"decor/caves_cave_rocks_big_flowstone_mound_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_flowstone_mound_01.png",
     "caves_cave_rocks", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 3
    {"decor/caves_cave_rocks_big_stalagmite_crown_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_stalagmite_crown_01.png",
     "caves_cave_rocks", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 4
    {"decor/caves_cave_rocks_big_twisted_helictite_mass_01",
     "decorations/big/caves/cave_rocks/caves_cave_rocks_big_twisted_helictite_mass_01.png",
     "caves_cave_rocks", false, true, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 5
    {"decor/caves_cave_rocks_medium_cave_coral_clump_01",
     "decorations/medium/caves/cave_rocks/caves_cave_rocks_medium_cave_coral_clump_01.png",
     "caves_cave_rocks", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 6
    {"decor/caves_cave_rocks_medium_dripstone_shelf_chunk_01",
     "decorations/medium/caves/cave_rocks/caves_cave_rocks_medium_dripstone_shelf_chunk_01.png",
     "caves_cave_rocks", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 7
    {"decor/caves_cave_rocks_medium_gypsum_rosette_01",
     "decorations/medium/caves/cave_rocks/caves_cave_rocks_medium_gypsum_rosette_01.png",
     "caves_cave_rocks", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 8
    {"decor/caves_cave_rocks_medium_stubby_stalagmite_pair_01",
     "decorations/medium/caves/cave_rocks/caves_cave_rocks_medium_stubby_stalagmite_pair_01.png",
     "caves_cave_rocks", false, true, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 9
    {"decor/caves_cave_rocks_small_calcite_tooth_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_calcite_tooth_01.png",
     "caves_cave_rocks", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 10
    {"decor/caves_cave_rocks_small_cave_breccia_chip_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_cave_breccia_chip_01.png",
     "caves_cave_rocks", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 11
    {"decor/caves_cave_rocks_small_cave_pearl_cluster_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_cave_pearl_cluster_01.png",
     "caves_cave_rocks", false, true, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 12
    {"decor/caves_cave_rocks_small_dripstone_button_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_dripstone_button_01.png",
     "caves_cave_rocks", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 13
    {"decor/caves_cave_rocks_small_gypsum_blade_chip_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_gypsum_blade_chip_01.png",
     "caves_cave_rocks", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 14
    {"decor/caves_cave_rocks_small_limestone_finger_pair_01",
     "decorations/small/caves/cave_rocks/caves_cave_rocks_small_limestone_finger_pair_01.png",
     "caves_cave_rocks", false, true, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 15
    {"decor/forts_fort_decorations_big_abandoned_drum_stack_01",
     "decorations/big/forts/fort_decorations/forts_fort_decorations_big_abandoned_drum_stack_01.png",
     "forts_fort_decorations", false, true, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 16
    {"decor/forts_fort_decorations_big_collapsed_canvas_shelter_bundle_01",
     "decorations/big/forts/fort_decorations/forts_fort_decorations_big_collapsed_canvas_shelter_bundle_01.png",
     "forts_fort_decorations", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 17
    {"decor/forts_fort_decorations_big_damaged_armor_display_01",
     "decorations/big/forts/fort_decorations/forts_fort_decorations_big_damaged_armor_display_01.png",
     "forts_fort_decorations", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 18
    {"decor/forts_fort_decorations_big_fort_supply_bundle_01",
     "decorations/big/forts/fort_decorations/forts_fort_decorations_big_fort_supply_bundle_01.png",
     "forts_fort_decorations", false, true, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 19
    {"decor/forts_fort_decorations_big_ragged_standard_stand_01",
     "decorations/big/forts/fort_decorations/forts_fort_decorations_big_ragged_standard_stand_01.png",
     "forts_fort_decorations", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 20
    {"decor/forts_fort_decorations_medium_buckled_iron_collar_01",
     "decorations/medium/forts/fort_decorations/forts_fort_decorations_medium_buckled_iron_collar_01.png",
     "forts_fort_decorations", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 21
    {"decor/forts_fort_decorations_medium_cracked_shield_heap_01",
     "decorations/medium/forts/fort_decorations/forts_fort_decorations_medium_cracked_shield_heap_01.png",
     "forts_fort_decorations", false, true, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 22
    {"decor/forts_fort_decorations_medium_frayed_rope_hank_01",
     "decorations/medium/forts/fort_decorations/forts_fort_decorations_medium_frayed_rope_hank_01.png",
     "forts_fort_decorations", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 23
    {"decor/forts_fort_decorations_medium_patched_canvas_roll_01",
     "decorations/medium/forts/fort_decorations/forts_fort_decorations_medium_patched_canvas_roll_01.png",
     "forts_fort_decorations", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 24
    {"decor/forts_fort_decorations_medium_torn_drum_shell_01",
     "decorations/medium/forts/fort_decorations/forts_fort_decorations_medium_torn_drum_shell_01.png",
     "forts_fort_decorations", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 25
    {"decor/forts_fort_decorations_small_bent_buckle_remnant_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_bent_buckle_remnant_01.png",
     "forts_fort_decorations", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 26
    {"decor/forts_fort_decorations_small_broken_drum_tensioner_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_broken_drum_tensioner_01.png",
     "forts_fort_decorations", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 27
    {"decor/forts_fort_decorations_small_dented_tin_ration_cup_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_dented_tin_ration_cup_01.png",
     "forts_fort_decorations", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 28
    {"decor/forts_fort_decorations_small_rusty_rivet_cluster_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_rusty_rivet_cluster_01.png",
     "forts_fort_decorations", false, true, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 29
    {"decor/forts_fort_decorations_small_splintered_shield_boss_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_splintered_shield_boss_01.png",
     "forts_fort_decorations", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 30
    {"decor/forts_fort_decorations_small_torn_badge_cloth_01",
     "decorations/small/forts/fort_decorations/forts_fort_decorations_small_torn_badge_cloth_01.png",
     "forts_fort_decorations", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 31
    {"decor/town_castle_clutter_big_antler_trophy_stand_01",
     "decorations/big/town/castle_clutter/town_castle_clutter_big_antler_trophy_stand_01.png",
     "town_castle_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 32
    {"decor/town_castle_clutter_big_bronze_ceremonial_basin_01",
     "decorations/big/town/castle_clutter/town_castle_clutter_big_bronze_ceremonial_basin_01.png",
     "town_castle_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 33
    {"decor/town_castle_clutter_big_ceramic_jar_trio_01",
     "decorations/big/town/castle_clutter/town_castle_clutter_big_ceramic_jar_trio_01.png",
     "town_castle_clutter", false, true, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 34
    {"decor/town_castle_clutter_big_tapestry_roll_stand_01",
     "decorations/big/town/castle_clutter/town_castle_clutter_big_tapestry_roll_stand_01.png",
     "town_castle_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 35
    {"decor/town_castle_clutter_medium_carved_scroll_case_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_carved_scroll_case_01.png",
     "town_castle_clutter", true, false, 0.711111f, 0.711111f, 0.328125f, 0.757812f, 0.3f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 36
    {"decor/town_castle_clutter_medium_ceremonial_amphora_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_ceremonial_amphora_01.png",
     "town_castle_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 37
    {"decor/town_castle_clutter_medium_ceremonial_hourglass_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_ceremonial_hourglass_01.png",
     "town_castle_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 38
    {"decor/town_castle_clutter_medium_folded_ermine_cloth_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_folded_ermine_cloth_01.png",
     "town_castle_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 39
    {"decor/town_castle_clutter_medium_ivory_inlay_box_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_ivory_inlay_box_01.png",
     "town_castle_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 40
    {"decor/town_castle_clutter_medium_pewter_peacock_ornament_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_pewter_peacock_ornament_01.png",
     "town_castle_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 41
    {"decor/town_castle_clutter_medium_velvet_cushion_stack_01",
     "decorations/medium/town/castle_clutter/town_castle_clutter_medium_velvet_cushion_stack_01.png",
     "town_castle_clutter", true, true, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 42
    {"decor/town_castle_clutter_small_brass_corner_fitting_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_brass_corner_fitting_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 43
    {"decor/town_castle_clutter_small_carved_lion_finial_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_carved_lion_finial_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 44
    {"decor/town_castle_clutter_small_enamel_rosette_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_enamel_rosette_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 45
    {"decor/town_castle_clutter_small_folded_silk_swatch_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_folded_silk_swatch_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 46
    {"decor/town_castle_clutter_small_ivory_bird_figurine_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_ivory_bird_figurine_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 47
    {"decor/town_castle_clutter_small_miniature_turret_ornament_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_miniature_turret_ornament_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 48
    {"decor/town_castle_clutter_small_tasselled_cord_coil_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_tasselled_cord_coil_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 49
    {"decor/town_castle_clutter_small_wax_seal_display_01",
     "decorations/small/town/castle_clutter/town_castle_clutter_small_wax_seal_display_01.png",
     "town_castle_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 50
    {"decor/town_exterior_big_canopied_bucket_station_01",
     "decorations/big/town/exterior/town_exterior_big_canopied_bucket_station_01.png",
     "town_exterior", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 51
    {"decor/town_exterior_big_covered_cordwood_cradle_01",
     "decorations/big/town/exterior/town_exterior_big_covered_cordwood_cradle_01.png",
     "town_exterior", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 52
    {"decor/town_exterior_big_folded_market_awning_01",
     "decorations/big/town/exterior/town_exterior_big_folded_market_awning_01.png",
     "town_exterior", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 53
    {"decor/town_exterior_big_public_notice_post_01",
     "decorations/big/town/exterior/town_exterior_big_public_notice_post_01.png",
     "town_exterior", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 54
    {"decor/town_exterior_big_street_barrel_stand_01",
     "decorations/big/town/exterior/town_exterior_big_street_barrel_stand_01.png",
     "town_exterior", false, false, 1.78228f, 1.78228f, 0.824219f, 0.800781f, 0.766f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 55
    {"decor/town_exterior_medium_cobbler_boot_scraper_01",
     "decorations/medium/town/exterior/town_exterior_medium_cobbler_boot_scraper_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 56
    {"decor/town_exterior_medium_laundry_tub_nested_01",
     "decorations/medium/town/exterior/town_exterior_medium_laundry_tub_nested_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 57
    {"decor/town_exterior_medium_lidded_ash_bucket_01",
     "decorations/medium/town/exterior/town_exterior_medium_lidded_ash_bucket_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 58
    {"decor/town_exterior_medium_shutter_pair_bound_01",
     "decorations/medium/town/exterior/town_exterior_medium_shutter_pair_bound_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 59
    {"decor/town_exterior_medium_stoneware_water_jug_01",
     "decorations/medium/town/exterior/town_exterior_medium_stoneware_water_jug_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 60
    {"decor/town_exterior_medium_street_broom_caddy_01",
     "decorations/medium/town/exterior/town_exterior_medium_street_broom_caddy_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 61
    {"decor/town_exterior_medium_timber_hitching_stump_01",
     "decorations/medium/town/exterior/town_exterior_medium_timber_hitching_stump_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 62
    {"decor/town_exterior_medium_wooden_spare_wheel_01",
     "decorations/medium/town/exterior/town_exterior_medium_wooden_spare_wheel_01.png",
     "town_exterior", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 63
    {"decor/town_exterior_small_clay_boot_brush_01",
     "decorations/small/town/exterior/town_exterior_small_clay_boot_brush_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 64
    {"decor/town_exterior_small_clothespin_cup_01",
     "decorations/small/town/exterior/town_exterior_small_clothespin_cup_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 65
    {"decor/town_exterior_small_copper_gutter_elbow_01",
     "decorations/small/town/exterior/town_exterior_small_copper_gutter_elbow_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 66
    {"decor/town_exterior_small_rope_end_bundle_01",
     "decorations/small/town/exterior/town_exterior_small_rope_end_bundle_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 67
    {"decor/town_exterior_small_wooden_door_wedge_01",
     "decorations/small/town/exterior/town_exterior_small_wooden_door_wedge_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 68
    {"decor/town_exterior_small_woven_door_mat_roll_01",
     "decorations/small/town/exterior/town_exterior_small_woven_door_mat_roll_01.png",
     "town_exterior", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 69
    {"decor/town_exterior_farmland_big_farm_wheelbarrow_01",
     "decorations/big/town/exterior_farmland/town_exterior_farmland_big_farm_wheelbarrow_01.png",
     "town_exterior_farmland", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 70
    {"decor/town_exterior_farmland_big_harvest_sheaf_stack_01",
     "decorations/big/town/exterior_farmland/town_exterior_farmland_big_harvest_sheaf_stack_01.png",
     "town_exterior_farmland", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 71
    {"decor/town_exterior_farmland_big_hay_bale_pair_01",
     "decorations/big/town/exterior_farmland/town_exterior_farmland_big_hay_bale_pair_01.png",
     "town_exterior_farmland", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 72
    {"decor/town_exterior_farmland_big_slatted_apple_crates_01",
     "decorations/big/town/exterior_farmland/town_exterior_farmland_big_slatted_apple_crates_01.png",
     "town_exterior_farmland", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 73
    {"decor/town_exterior_farmland_big_wicker_crop_hamper_01",
     "decorations/big/town/exterior_farmland/town_exterior_farmland_big_wicker_crop_hamper_01.png",
     "town_exterior_farmland", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 74
    {"decor/town_exterior_farmland_medium_flax_bundle_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_flax_bundle_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 75
    {"decor/town_exterior_farmland_medium_garden_sieve_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_garden_sieve_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 76
    {"decor/town_exterior_farmland_medium_potato_sack_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_potato_sack_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 77
    {"decor/town_exterior_farmland_medium_pumpkin_pair_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_pumpkin_pair_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 78
    {"decor/town_exterior_farmland_medium_turnip_basket_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_turnip_basket_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 79
    {"decor/town_exterior_farmland_medium_watering_can_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_watering_can_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 80
    {"decor/town_exterior_farmland_medium_yoke_rest_01",
     "decorations/medium/town/exterior_farmland/town_exterior_farmland_medium_yoke_rest_01.png",
     "town_exterior_farmland", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 81
    {"decor/town_exterior_farmland_small_bound_carrots_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_bound_carrots_01.png",
     "town_exterior_farmland", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 82
    {"decor/town_exterior_farmland_small_clay_seed_pot_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_clay_seed_pot_01.png",
     "town_exterior_farmland", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 83
    {"decor/town_exterior_farmland_small_corn_ears_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_corn_ears_01.png",
     "town_exterior_farmland", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 84
    {"decor/town_exterior_farmland_small_pruning_shears_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_pruning_shears_01.png",
     "town_exterior_farmland", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 85
    {"decor/town_exterior_farmland_small_seed_scoop_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_seed_scoop_01.png",
     "town_exterior_farmland", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 86
    {"decor/town_exterior_farmland_small_twine_spool_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_twine_spool_01.png",
     "town_exterior_farmland", true, false, 0.1536f, 0.1536f, 0.53125f, 0.890625f, 0.06f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 87
    {"decor/town_exterior_farmland_small_wooden_dibber_01",
     "decorations/small/town/exterior_farmland/town_exterior_farmland_small_wooden_dibber_01.png",
     "town_exterior_farmland", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 88
    {"decor/town_fighters_guild_clutter_big_sparring_pad_stand_01",
     "decorations/big/town/fighters_guild_clutter/town_fighters_guild_clutter_big_sparring_pad_stand_01.png",
     "town_fighters_guild_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 89
    {"decor/town_fighters_guild_clutter_big_straw_practice_post_01",
     "decorations/big/town/fighters_guild_clutter/town_fighters_guild_clutter_big_straw_practice_post_01.png",
     "town_fighters_guild_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 90
    {"decor/town_fighters_guild_clutter_medium_boxing_pad_pair_01",
     "decorations/medium/town/fighters_guild_clutter/town_fighters_guild_clutter_medium_boxing_pad_pair_01.png",
     "town_fighters_guild_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 91
    {"decor/town_fighters_guild_clutter_medium_guild_wrap_basket_01",
     "decorations/medium/town/fighters_guild_clutter/town_fighters_guild_clutter_medium_guild_wrap_basket_01.png",
     "town_fighters_guild_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 92
    {"decor/town_fighters_guild_clutter_medium_practice_foot_block_01",
     "decorations/medium/town/fighters_guild_clutter/town_fighters_guild_clutter_medium_practice_foot_block_01.png",
     "town_fighters_guild_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 93
    {"decor/town_fighters_guild_clutter_medium_rolled_training_mat_01",
     "decorations/medium/town/fighters_guild_clutter/town_fighters_guild_clutter_medium_rolled_training_mat_01.png",
     "town_fighters_guild_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 94
    {"decor/town_fighters_guild_clutter_medium_rope_coil_training_01",
     "decorations/medium/town/fighters_guild_clutter/town_fighters_guild_clutter_medium_rope_coil_training_01.png",
     "town_fighters_guild_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 95
    {"decor/town_fighters_guild_clutter_small_chalk_block_dish_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_chalk_block_dish_01.png",
     "town_fighters_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 96
    {"decor/town_fighters_guild_clutter_small_guild_towel_roll_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_guild_towel_roll_01.png",
     "town_fighters_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 97
    {"decor/town_fighters_guild_clutter_small_leather_grip_cushion_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_leather_grip_cushion_01.png",
     "town_fighters_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 98
    {"decor/town_fighters_guild_clutter_small_leather_strap_coil_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_leather_strap_coil_01.png",
     "town_fighters_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 99
    {"decor/town_fighters_guild_clutter_small_practice_marker_cone_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_practice_marker_cone_01.png",
     "town_fighters_guild_clutter", false, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 100
    {"decor/town_fighters_guild_clutter_small_training_wrap_roll_01",
     "decorations/small/town/fighters_guild_clutter/town_fighters_guild_clutter_small_training_wrap_roll_01.png",
     "town_fighters_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 101
    {"decor/town_inn_clutter_big_guest_linen_hamper_01",
     "decorations/big/town/inn_clutter/town_inn_clutter_big_guest_linen_hamper_01.png",
     "town_inn_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 102
    {"decor/town_inn_clutter_medium_bread_cloth_basket_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_bread_cloth_basket_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 103
    {"decor/town_inn_clutter_medium_ceramic_jug_basin_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_ceramic_jug_basin_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 104
    {"decor/town_inn_clutter_medium_covered_tureen_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_covered_tureen_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 105
    {"decor/town_inn_clutter_medium_guest_slipper_basket_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_guest_slipper_basket_01.png",
     "town_inn_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 106
    {"decor/town_inn_clutter_medium_guest_towel_rolls_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_guest_towel_rolls_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 107
    {"decor/town_inn_clutter_medium_inn_tray_cups_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_inn_tray_cups_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 108
    {"decor/town_inn_clutter_medium_stacked_trenchers_01",
     "decorations/medium/town/inn_clutter/town_inn_clutter_medium_stacked_trenchers_01.png",
     "town_inn_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 109
    {"decor/town_inn_clutter_small_ceramic_cream_jug_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_ceramic_cream_jug_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 110
    {"decor/town_inn_clutter_small_cork_coaster_stack_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_cork_coaster_stack_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 111
    {"decor/town_inn_clutter_small_folded_guest_cap_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_folded_guest_cap_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 112
    {"decor/town_inn_clutter_small_inn_napkin_ring_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_inn_napkin_ring_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 113
    {"decor/town_inn_clutter_small_lidded_salt_cellar_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_lidded_salt_cellar_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 114
    {"decor/town_inn_clutter_small_linen_napkin_spoon_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_linen_napkin_spoon_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 115
    {"decor/town_inn_clutter_small_linen_towel_knot_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_linen_towel_knot_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 116
    {"decor/town_inn_clutter_small_wooden_trencher_01",
     "decorations/small/town/inn_clutter/town_inn_clutter_small_wooden_trencher_01.png",
     "town_inn_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 117
    {"decor/town_interior_clutter_big_brass_banded_travel_trunk_01",
     "decorations/big/town/interior_clutter/town_interior_clutter_big_brass_banded_travel_trunk_01.png",
     "town_interior_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 118
    {"decor/town_interior_clutter_big_spinning_wheel_display_01",
     "decorations/big/town/interior_clutter/town_interior_clutter_big_spinning_wheel_display_01.png",
     "town_interior_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 119
    {"decor/town_interior_clutter_big_upholstered_settle_01",
     "decorations/big/town/interior_clutter/town_interior_clutter_big_upholstered_settle_01.png",
     "town_interior_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 120
    {"decor/town_interior_clutter_medium_bedside_chamberpot_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_bedside_chamberpot_01.png",
     "town_interior_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 121
    {"decor/town_interior_clutter_medium_ceramic_hot_water_bottle_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_ceramic_hot_water_bottle_01.png",
     "town_interior_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 122
    {"decor/town_interior_clutter_medium_copper_warming_pan_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_copper_warming_pan_01.png",
     "town_interior_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 123
    {"decor/town_interior_clutter_medium_covered_sewing_box_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_covered_sewing_box_01.png",
     "town_interior_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 124
    {"decor/town_interior_clutter_medium_mending_basket_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_mending_basket_01.png",
     "town_interior_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 125
    {"decor/town_interior_clutter_medium_stacked_quilts_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_stacked_quilts_01.png",
     "town_interior_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 126
    {"decor/town_interior_clutter_medium_woven_bolster_01",
     "decorations/medium/town/interior_clutter/town_interior_clutter_medium_woven_bolster_01.png",
     "town_interior_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 127
    {"decor/town_interior_clutter_small_brush_comb_pair_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_brush_comb_pair_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 128
    {"decor/town_interior_clutter_small_ceramic_button_dish_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_ceramic_button_dish_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 129
    {"decor/town_interior_clutter_small_darning_mushroom_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_darning_mushroom_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 130
    {"decor/town_interior_clutter_small_felt_needle_case_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_felt_needle_case_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 131
    {"decor/town_interior_clutter_small_rolled_sock_pair_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_rolled_sock_pair_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 132
    {"decor/town_interior_clutter_small_soap_dish_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_soap_dish_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 133
    {"decor/town_interior_clutter_small_tied_lavender_sachet_01",
     "decorations/small/town/interior_clutter/town_interior_clutter_small_tied_lavender_sachet_01.png",
     "town_interior_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 134
    {"decor/town_mages_guild_clutter_big_astronomy_globe_stand_01",
     "decorations/big/town/mages_guild_clutter/town_mages_guild_clutter_big_astronomy_globe_stand_01.png",
     "town_mages_guild_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 135
    {"decor/town_mages_guild_clutter_big_scroll_pigeonhole_01",
     "decorations/big/town/mages_guild_clutter/town_mages_guild_clutter_big_scroll_pigeonhole_01.png",
     "town_mages_guild_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 136
    {"decor/town_mages_guild_clutter_medium_desktop_armillary_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_desktop_armillary_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 137
    {"decor/town_mages_guild_clutter_medium_open_book_stand_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_open_book_stand_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 138
    {"decor/town_mages_guild_clutter_medium_quill_storage_cup_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_quill_storage_cup_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 139
    {"decor/town_mages_guild_clutter_medium_scholar_sand_shaker_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_scholar_sand_shaker_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 140
    {"decor/town_mages_guild_clutter_medium_scroll_cradle_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_scroll_cradle_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 141
    {"decor/town_mages_guild_clutter_medium_stacked_folios_01",
     "decorations/medium/town/mages_guild_clutter/town_mages_guild_clutter_medium_stacked_folios_01.png",
     "town_mages_guild_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 142
    {"decor/town_mages_guild_clutter_small_bronze_book_corner_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_bronze_book_corner_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 143
    {"decor/town_mages_guild_clutter_small_closed_pocket_folio_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_closed_pocket_folio_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 144
    {"decor/town_mages_guild_clutter_small_ink_blotter_block_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_ink_blotter_block_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 145
    {"decor/town_mages_guild_clutter_small_parchment_roll_tied_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_parchment_roll_tied_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 146
    {"decor/town_mages_guild_clutter_small_quill_rest_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_quill_rest_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 147
    {"decor/town_mages_guild_clutter_small_scholar_page_weights_01",
     "decorations/small/town/mages_guild_clutter/town_mages_guild_clutter_small_scholar_page_weights_01.png",
     "town_mages_guild_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 148
    {"decor/town_shop_clutter_big_bootmaker_display_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_bootmaker_display_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 149
    {"decor/town_shop_clutter_big_candle_display_steps_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_candle_display_steps_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 150
    {"decor/town_shop_clutter_big_ceramic_display_hutch_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_ceramic_display_hutch_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 151
    {"decor/town_shop_clutter_big_rolled_rug_cradle_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_rolled_rug_cradle_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 152
    {"decor/town_shop_clutter_big_spice_bin_display_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_spice_bin_display_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 153
    {"decor/town_shop_clutter_big_textile_bolt_stand_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_textile_bolt_stand_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 154
    {"decor/town_shop_clutter_big_wickerware_stack_01",
     "decorations/big/town/shop_clutter/town_shop_clutter_big_wickerware_stack_01.png",
     "town_shop_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 155
    {"decor/town_shop_clutter_medium_brush_display_crock_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_brush_display_crock_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 156
    {"decor/town_shop_clutter_medium_button_sorting_box_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_button_sorting_box_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 157
    {"decor/town_shop_clutter_medium_hat_display_form_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_hat_display_form_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 158
    {"decor/town_shop_clutter_medium_leather_roll_bundle_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_leather_roll_bundle_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 159
    {"decor/town_shop_clutter_medium_soap_bar_display_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_soap_bar_display_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 160
    {"decor/town_shop_clutter_medium_stacked_earthenware_bowls_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_stacked_earthenware_bowls_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 161
    {"decor/town_shop_clutter_medium_wooden_spoon_display_01",
     "decorations/medium/town/shop_clutter/town_shop_clutter_medium_wooden_spoon_display_01.png",
     "town_shop_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 162
    {"decor/town_shop_clutter_small_brass_thimble_pair_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_brass_thimble_pair_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 163
    {"decor/town_shop_clutter_small_cloth_swatches_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_cloth_swatches_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 164
    {"decor/town_shop_clutter_small_comb_display_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_comb_display_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 165
    {"decor/town_shop_clutter_small_cork_bundle_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_cork_bundle_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 166
    {"decor/town_shop_clutter_small_folded_handkerchiefs_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_folded_handkerchiefs_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 167
    {"decor/town_shop_clutter_small_plain_inkpot_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_plain_inkpot_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 168
    {"decor/town_shop_clutter_small_stacked_wooden_cups_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_stacked_wooden_cups_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 169
    {"decor/town_shop_clutter_small_wax_thread_bobbin_01",
     "decorations/small/town/shop_clutter/town_shop_clutter_small_wax_thread_bobbin_01.png",
     "town_shop_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, true, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 170
    {"decor/town_temple_clutter_big_ceremonial_scroll_stand_01",
     "decorations/big/town/temple_clutter/town_temple_clutter_big_ceremonial_scroll_stand_01.png",
     "town_temple_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 171
    {"decor/town_temple_clutter_big_temple_censer_pedestal_01",
     "decorations/big/town/temple_clutter/town_temple_clutter_big_temple_censer_pedestal_01.png",
     "town_temple_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 172
    {"decor/town_temple_clutter_big_temple_flower_urn_01",
     "decorations/big/town/temple_clutter/town_temple_clutter_big_temple_flower_urn_01.png",
     "town_temple_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 173
    {"decor/town_temple_clutter_big_votive_candle_stand_01",
     "decorations/big/town/temple_clutter/town_temple_clutter_big_votive_candle_stand_01.png",
     "town_temple_clutter", false, false, 1.6f, 1.6f, 0.5f, 0.875f, 0.64f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 174
    {"decor/town_temple_clutter_medium_ceremonial_bell_stand_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_ceremonial_bell_stand_01.png",
     "town_temple_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 175
    {"decor/town_temple_clutter_medium_ceremonial_candle_cluster_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_ceremonial_candle_cluster_01.png",
     "town_temple_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 176
    {"decor/town_temple_clutter_medium_folded_temple_linen_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_folded_temple_linen_01.png",
     "town_temple_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 177
    {"decor/town_temple_clutter_medium_incense_lid_vessel_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_incense_lid_vessel_01.png",
     "town_temple_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 178
    {"decor/town_temple_clutter_medium_offering_flower_bowl_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_offering_flower_bowl_01.png",
     "town_temple_clutter", true, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 179
    {"decor/town_temple_clutter_medium_prayer_cushion_stack_01",
     "decorations/medium/town/temple_clutter/town_temple_clutter_medium_prayer_cushion_stack_01.png",
     "town_temple_clutter", false, false, 0.6f, 0.6f, 0.5f, 0.875f, 0.24f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 180
    {"decor/town_temple_clutter_small_ceremonial_linen_fan_01",
     "decorations/small/town/temple_clutter/town_temple_clutter_small_ceremonial_linen_fan_01.png",
     "town_temple_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 181
    {"decor/town_temple_clutter_small_ceremonial_tassel_01",
     "decorations/small/town/temple_clutter/town_temple_clutter_small_ceremonial_tassel_01.png",
     "town_temple_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 182
    {"decor/town_temple_clutter_small_smooth_prayer_stones_01",
     "decorations/small/town/temple_clutter/town_temple_clutter_small_smooth_prayer_stones_01.png",
     "town_temple_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 183
    {"decor/town_temple_clutter_small_votive_wax_cup_01",
     "decorations/small/town/temple_clutter/town_temple_clutter_small_votive_wax_cup_01.png",
     "town_temple_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 184
    {"decor/town_temple_clutter_small_wooden_prayer_bead_loop_01",
     "decorations/small/town/temple_clutter/town_temple_clutter_small_wooden_prayer_bead_loop_01.png",
     "town_temple_clutter", true, false, 0.24f, 0.24f, 0.5f, 0.875f, 0.096f, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, false, false, 1, 7, 15.0f, 20.0f},  // 185
    {"decor/hm_gb_bush_dusty_open_scrub_small_04",
     "decorations/small/wilderness/bushes/bush_dusty_open_scrub_small_gb04.png",
     "wilderness_bushes", false, false, 0.64f, 0.64f, 0.453125f, 0.671875f, 0.26f, false, 1, 0.26f, 0.2f, 0.208f, 0.312f, false, true, 2, 6, 15.0f, 20.0f},  // 186
    {"decor/hm_gb_bush_leafy_scalloped_small_01",
     "decorations/small/wilderness/bushes/bush_leafy_scalloped_small_gb01.png",
     "wilderness_bushes", false, false, 0.746667f, 0.746667f, 0.515625f, 0.671875f, 0.303333f, true, 1, 0.28f, 0.2f, 0.224f, 0.336f, false, false, 8, 3, 15.0f, 20.0f},  // 187
    {"decor/hm_gb_bush_prostrate_split_small_02",
     "decorations/small/wilderness/bushes/bush_prostrate_split_small_gb02.png",
     "wilderness_bushes", false, false, 0.55f, 0.55f, 0.5f, 0.671875f, 0.22f, true, 1, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 8, 3, 15.0f, 20.0f},  // 188
    {"decor/hm_gb_bush_upright_three_sprays_small_03",
     "decorations/small/wilderness/bushes/bush_upright_three_sprays_small_gb03.png",
     "wilderness_bushes", false, false, 0.9f, 0.9f, 0.5f, 0.671875f, 0.36f, true, 1, 0.36f, 0.2f, 0.288f, 0.432f, false, false, 8, 3, 15.0f, 20.0f},  // 189
    {"decor/hm_gb_bush_bent_leafy_sprays_medium_11",
     "decorations/medium/wilderness/bushes/bush_bent_leafy_sprays_medium_gb11.png",
     "wilderness_bushes", false, false, 1.45f, 1.45f, 0.5f, 0.671875f, 0.58f, true, 2, 0.58f, 0.2f, 0.464f, 0.696f, false, false, 8, 3, 15.0f, 20.0f},  // 190
    {"decor/hm_gb_bush_dense_dark_lobes_medium_08",
     "decorations/medium/wilderness/bushes/bush_dense_dark_lobes_medium_gb08.png",
     "wilderness_bushes", false, false, 1.7f, 1.7f, 0.5f, 0.671875f, 0.68f, true, 2, 0.68f, 0.2f, 0.544f, 0.816f, false, false, 8, 3, 15.0f, 20.0f},  // 191
    {"decor/hm_gb_bush_dry_toothy_scrub_medium_12",
     "decorations/medium/wilderness/bushes/bush_dry_toothy_scrub_medium_gb12.png",
     "wilderness_bushes", false, false, 1.3f, 1.3f, 0.5f, 0.671875f, 0.52f, false, 2, 0.52f, 0.2f, 0.416f, 0.624f, false, true, 1, 6, 15.0f, 20.0f},  // 192
    {"decor/hm_gb_bush_forked_woody_scrub_medium_10",
     "decorations/medium/wilderness/bushes/bush_forked_woody_scrub_medium_gb10.png",
     "wilderness_bushes", false, false, 1.375f, 1.375f, 0.5f, 0.671875f, 0.55f, false, 2, 0.55f, 0.2f, 0.44f, 0.66f, false, true, 2, 6, 15.0f, 20.0f},  // 193
    {"decor/hm_gb_bush_low_layered_spread_medium_06",
     "decorations/medium/wilderness/bushes/bush_low_layered_spread_medium_gb06.png",
     "wilderness_bushes", false, false, 1.05f, 1.05f, 0.5f, 0.671875f, 0.42f, true, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, false, 8, 3, 15.0f, 20.0f},  // 194
    {"decor/hm_gb_bush_offset_leafy_crown_medium_05",
     "decorations/medium/wilderness/bushes/bush_offset_leafy_crown_medium_gb05.png",
     "wilderness_bushes", false, false, 1.625f, 1.625f, 0.5f, 0.671875f, 0.65f, true, 2, 0.65f, 0.2f, 0.52f, 0.78f, false, false, 8, 3, 15.0f, 20.0f},  // 195
    {"decor/hm_gb_bush_open_oval_leaf_fan_medium_09",
     "decorations/medium/wilderness/bushes/bush_open_oval_leaf_fan_medium_gb09.png",
     "wilderness_bushes", false, false, 1.625f, 1.625f, 0.5f, 0.671875f, 0.65f, true, 2, 0.65f, 0.2f, 0.52f, 0.78f, false, false, 8, 3, 15.0f, 20.0f},  // 196
    {"decor/hm_gb_bush_tall_leaning_shrub_medium_07",
     "decorations/medium/wilderness/bushes/bush_tall_leaning_shrub_medium_gb07.png",
     "wilderness_bushes", false, false, 2.25f, 2.25f, 0.5f, 0.671875f, 0.9f, true, 2, 0.9f, 0.2f, 0.72f, 1.08f, false, false, 8, 3, 15.0f, 20.0f},  // 197
    {"decor/hm_gb_bush_broad_green_thicket_big_13",
     "decorations/big/wilderness/bushes/bush_broad_green_thicket_big_gb13.png",
     "wilderness_bushes", false, false, 2.375f, 2.375f, 0.5f, 0.671875f, 0.95f, true, 3, 0.95f, 0.2f, 0.76f, 1.14f, false, false, 8, 6, 15.0f, 20.0f},  // 198
    {"decor/hm_gb_bush_dense_notched_cluster_big_16",
     "decorations/big/wilderness/bushes/bush_dense_notched_cluster_big_gb16.png",
     "wilderness_bushes", false, false, 3.125f, 3.125f, 0.5f, 0.671875f, 1.25f, true, 3, 1.25f, 0.2f, 1.0f, 1.5f, false, false, 8, 6, 15.0f, 20.0f},  // 199
    {"decor/hm_gb_bush_dusty_olive_thicket_big_22",
     "decorations/big/wilderness/bushes/bush_dusty_olive_thicket_big_gb22.png",
     "wilderness_bushes", false, false, 2.125f, 2.125f, 0.5f, 0.671875f, 0.85f, false, 3, 0.85f, 0.2f, 0.68f, 1.02f, false, true, 1, 6, 15.0f, 20.0f},  // 200
    {"decor/hm_gb_bush_layered_leafy_wings_big_20",
     "decorations/big/wilderness/bushes/bush_layered_leafy_wings_big_gb20.png",
     "wilderness_bushes", false, false, 2.625f, 2.625f, 0.5f, 0.671875f, 1.05f, true, 3, 1.05f, 0.2f, 0.84f, 1.26f, false, false, 8, 6, 15.0f, 20.0f},  // 201
    {"decor/hm_gb_bush_low_sprawling_thicket_big_15",
     "decorations/big/wilderness/bushes/bush_low_sprawling_thicket_big_gb15.png",
     "wilderness_bushes", false, false, 1.625f, 1.625f, 0.5f, 0.671875f, 0.65f, true, 3, 0.65f, 0.2f, 0.52f, 0.78f, false, false, 8, 6, 15.0f, 20.0f},  // 202
    {"decor/hm_gb_bush_open_branching_crown_big_17",
     "decorations/big/wilderness/bushes/bush_open_branching_crown_big_gb17.png",
     "wilderness_bushes", false, false, 3.0f, 3.0f, 0.5f, 0.671875f, 1.2f, true, 3, 1.2f, 0.2f, 0.96f, 1.44f, false, false, 8, 6, 15.0f, 20.0f},  // 203
    {"decor/hm_gb_bush_ragged_round_shrub_big_21",
     "decorations/big/wilderness/bushes/bush_ragged_round_shrub_big_gb21.png",
     "wilderness_bushes", false, false, 2.75f, 2.75f, 0.5f, 0.671875f, 1.1f, true, 3, 1.1f, 0.2f, 0.88f, 1.32f, false, false, 8, 6, 15.0f, 20.0f},  // 204
    {"decor/hm_gb_bush_sloping_green_bank_big_18",
     "decorations/big/wilderness/bushes/bush_sloping_green_bank_big_gb18.png",
     "wilderness_bushes", false, false, 2.5f, 2.5f, 0.5f, 0.671875f, 1.0f, true, 3, 1.0f, 0.2f, 0.8f, 1.2f, false, false, 8, 6, 15.0f, 20.0f},  // 205
    {"decor/hm_gb_bush_tall_asymmetric_crowns_big_14",
     "decorations/big/wilderness/bushes/bush_tall_asymmetric_crowns_big_gb14.png",
     "wilderness_bushes", false, false, 4.0f, 4.0f, 0.5f, 0.671875f, 1.6f, true, 3, 1.6f, 0.2f, 1.28f, 1.92f, false, false, 8, 6, 15.0f, 20.0f},  // 206
    {"decor/hm_gb_bush_thorny_leaning_scrub_big_23",
     "decorations/big/wilderness/bushes/bush_thorny_leaning_scrub_big_gb23.png",
     "wilderness_bushes", false, false, 2.5f, 2.5f, 0.5f, 0.671875f, 1.0f, false, 3, 1.0f, 0.2f, 0.8f, 1.2f, false, true, 2, 6, 15.0f, 20.0f},  // 207
    {"decor/hm_gb_bush_three_crown_green_group_big_24",
     "decorations/big/wilderness/bushes/bush_three_crown_green_group_big_gb24.png",
     "wilderness_bushes", false, false, 3.0f, 3.0f, 0.5f, 0.671875f, 1.2f, true, 3, 1.2f, 0.2f, 0.96f, 1.44f, false, false, 8, 6, 15.0f, 20.0f},  // 208
    {"decor/hm_gb_bush_upright_split_thicket_big_19",
     "decorations/big/wilderness/bushes/bush_upright_split_thicket_big_gb19.png",
     "wilderness_bushes", false, false, 3.625f, 3.625f, 0.5f, 0.671875f, 1.45f, true, 3, 1.45f, 0.2f, 1.16f, 1.74f, false, false, 8, 6, 15.0f, 20.0f},  // 209
    {"decor/wilderness_flowers_small_closed_woodland_bud_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_closed_woodland_bud_01.png",
     "wilderness_flowers", false, false, 0.224f, 0.224f, 0.515625f, 0.734375f, 0.091f, false, 1, 0.14f, 0.2f, 0.112f, 0.168f, false, false, 2, 6, 15.0f, 20.0f},  // 210
    {"decor/wilderness_flowers_small_copper_buttercup_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_copper_buttercup_01.png",
     "wilderness_flowers", false, false, 0.288f, 0.288f, 0.5f, 0.734375f, 0.117f, false, 1, 0.18f, 0.2f, 0.144f, 0.216f, false, false, 2, 6, 15.0f, 20.0f},  // 211
    {"decor/wilderness_flowers_small_dandelion_seed_head_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_dandelion_seed_head_01.png",
     "wilderness_flowers", false, false, 0.336f, 0.336f, 0.5f, 0.734375f, 0.1365f, false, 1, 0.21f, 0.2f, 0.168f, 0.252f, false, false, 2, 6, 15.0f, 20.0f},  // 212
    {"decor/wilderness_flowers_small_nodding_ivory_bell_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_nodding_ivory_bell_01.png",
     "wilderness_flowers", false, false, 0.272f, 0.272f, 0.5f, 0.734375f, 0.1105f, false, 1, 0.17f, 0.2f, 0.136f, 0.204f, false, false, 2, 6, 15.0f, 20.0f},  // 213
    {"decor/wilderness_flowers_small_single_white_daisy_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_single_white_daisy_01.png",
     "wilderness_flowers", false, false, 0.32f, 0.32f, 0.5f, 0.734375f, 0.13f, false, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, false, 2, 6, 15.0f, 20.0f},  // 214
    {"decor/wilderness_flowers_small_strawberry_blossom_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_strawberry_blossom_01.png",
     "wilderness_flowers", false, false, 0.192f, 0.192f, 0.5f, 0.734375f, 0.078f, false, 1, 0.12f, 0.2f, 0.096f, 0.144f, false, false, 2, 6, 15.0f, 20.0f},  // 215
    {"decor/wilderness_flowers_small_tiny_purple_starlet_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_tiny_purple_starlet_01.png",
     "wilderness_flowers", false, false, 0.256f, 0.256f, 0.5f, 0.734375f, 0.104f, false, 1, 0.16f, 0.2f, 0.128f, 0.192f, false, false, 2, 6, 15.0f, 20.0f},  // 216
    {"decor/wilderness_flowers_small_violet_rosette_bloom_01",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_violet_rosette_bloom_01.png",
     "wilderness_flowers", false, false, 0.208f, 0.208f, 0.5f, 0.734375f, 0.0845f, false, 1, 0.13f, 0.2f, 0.104f, 0.156f, false, false, 2, 6, 15.0f, 20.0f},  // 217
    {"decor/wilderness_flowers_medium_golden_tansy_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_golden_tansy_01.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 2, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 218
    {"decor/wilderness_flowers_medium_ivory_clover_clump_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_clover_clump_01.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 2, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 219
    {"decor/wilderness_flowers_medium_ivory_woodland_clump_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_woodland_clump_01.png",
     "wilderness_flowers", false, false, 0.432f, 0.432f, 0.5f, 0.734375f, 0.1755f, false, 2, 0.27f, 0.2f, 0.216f, 0.324f, false, false, 2, 6, 15.0f, 20.0f},  // 220
    {"decor/wilderness_flowers_medium_pale_campion_fork_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_pale_campion_fork_01.png",
     "wilderness_flowers", false, false, 0.592f, 0.592f, 0.5f, 0.734375f, 0.2405f, false, 2, 0.37f, 0.2f, 0.296f, 0.444f, false, false, 2, 6, 15.0f, 20.0f},  // 221
    {"decor/wilderness_flowers_medium_purple_woodland_sprigs_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_purple_woodland_sprigs_01.png",
     "wilderness_flowers", false, false, 0.688f, 0.688f, 0.5f, 0.734375f, 0.2795f, false, 2, 0.43f, 0.2f, 0.344f, 0.516f, false, false, 2, 6, 15.0f, 20.0f},  // 222
    {"decor/wilderness_flowers_medium_white_queen_anne_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_white_queen_anne_01.png",
     "wilderness_flowers", false, false, 0.672f, 0.672f, 0.5f, 0.734375f, 0.273f, false, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, false, 2, 6, 15.0f, 20.0f},  // 223
    {"decor/wilderness_flowers_medium_woodland_bell_clump_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_bell_clump_01.png",
     "wilderness_flowers", false, false, 0.512f, 0.512f, 0.5f, 0.734375f, 0.208f, false, 2, 0.32f, 0.2f, 0.256f, 0.384f, false, false, 2, 6, 15.0f, 20.0f},  // 224
    {"decor/wilderness_flowers_medium_woodland_dog_violet_01",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_dog_violet_01.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 2, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 225
    {"decor/wilderness_flowers_big_low_daisy_drift_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_daisy_drift_01.png",
     "wilderness_flowers", false, false, 0.544f, 0.544f, 0.5f, 0.734375f, 0.221f, false, 3, 0.34f, 0.2f, 0.272f, 0.408f, false, false, 2, 6, 15.0f, 20.0f},  // 226
    {"decor/wilderness_flowers_big_low_ivory_lobed_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_lobed_patches_01.png",
     "wilderness_flowers", false, false, 0.496f, 0.496f, 0.5f, 0.734375f, 0.2015f, false, 3, 0.31f, 0.2f, 0.248f, 0.372f, false, false, 2, 6, 15.0f, 20.0f},  // 227
    {"decor/wilderness_flowers_big_low_ivory_star_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_star_patches_01.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 3, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 228
    {"decor/wilderness_flowers_big_low_nodding_bell_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_nodding_bell_patches_01.png",
     "wilderness_flowers", false, false, 0.528f, 0.528f, 0.5f, 0.734375f, 0.2145f, false, 3, 0.33f, 0.2f, 0.264f, 0.396f, false, false, 2, 6, 15.0f, 20.0f},  // 229
    {"decor/wilderness_flowers_big_low_ochre_rosette_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_rosette_patches_01.png",
     "wilderness_flowers", false, false, 0.4f, 0.4f, 0.5f, 0.734375f, 0.1625f, false, 3, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 2, 6, 15.0f, 20.0f},  // 230
    {"decor/wilderness_flowers_big_low_ochre_yarrow_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_yarrow_patches_01.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 3, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 231
    {"decor/wilderness_flowers_big_low_purple_sprig_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_purple_sprig_patches_01.png",
     "wilderness_flowers", false, false, 0.576f, 0.576f, 0.5f, 0.734375f, 0.234f, false, 3, 0.36f, 0.2f, 0.288f, 0.432f, false, false, 2, 6, 15.0f, 20.0f},  // 232
    {"decor/wilderness_flowers_big_low_violet_creeping_patches_01",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_violet_creeping_patches_01.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 3, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 233
    {"decor/hm_gb_grass_dry_edge_sweep_small_12",
     "decorations/small/wilderness/grass/grass_tuft_dry_edge_sweep_small_gb12.png",
     "wilderness_grass", false, false, 0.256f, 0.256f, 0.509375f, 0.890625f, 0.092f, false, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, true, 2, 6, 15.0f, 20.0f},  // 234
    {"decor/hm_gb_grass_elbow_bend_small_04",
     "decorations/small/wilderness/grass/grass_tuft_elbow_bend_small_gb04.png",
     "wilderness_grass", false, false, 0.432f, 0.432f, 0.5f, 0.828125f, 0.1215f, true, 1, 0.27f, 0.2f, 0.216f, 0.324f, false, false, 8, 3, 15.0f, 20.0f},  // 235
    {"decor/hm_gb_grass_folded_pair_small_10",
     "decorations/small/wilderness/grass/grass_tuft_folded_pair_small_gb10.png",
     "wilderness_grass", false, false, 0.4f, 0.4f, 0.5f, 0.828125f, 0.1125f, true, 1, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 8, 3, 15.0f, 20.0f},  // 236
    {"decor/hm_gb_grass_hooked_sideleaf_small_07",
     "decorations/small/wilderness/grass/grass_tuft_hooked_sideleaf_small_gb07.png",
     "wilderness_grass", false, false, 0.368f, 0.368f, 0.5f, 0.828125f, 0.1035f, true, 1, 0.23f, 0.2f, 0.184f, 0.276f, false, false, 8, 3, 15.0f, 20.0f},  // 237
    {"decor/hm_gb_grass_offset_lance_small_02",
     "decorations/small/wilderness/grass/grass_tuft_offset_lance_small_gb02.png",
     "wilderness_grass", false, false, 0.48f, 0.48f, 0.5f, 0.828125f, 0.135f, true, 1, 0.3f, 0.2f, 0.24f, 0.36f, false, false, 8, 3, 15.0f, 20.0f},  // 238
    {"decor/hm_gb_grass_open_v_prongs_small_06",
     "decorations/small/wilderness/grass/grass_tuft_open_v_prongs_small_gb06.png",
     "wilderness_grass", false, false, 0.4f, 0.4f, 0.5f, 0.828125f, 0.1125f, true, 1, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 8, 3, 15.0f, 20.0f},  // 239
    {"decor/hm_gb_grass_side_splay_small_03",
     "decorations/small/wilderness/grass/grass_tuft_side_splay_small_gb03.png",
     "wilderness_grass", false, false, 0.288f, 0.288f, 0.5f, 0.828125f, 0.081f, true, 1, 0.18f, 0.2f, 0.144f, 0.216f, false, false, 8, 3, 15.0f, 20.0f},  // 240
    {"decor/hm_gb_grass_split_fan_small_01",
     "decorations/small/wilderness/grass/grass_tuft_split_fan_small_gb01.png",
     "wilderness_grass", false, false, 0.391111f, 0.391111f, 0.546875f, 0.765625f, 0.152778f, true, 1, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 8, 3, 15.0f, 20.0f},  // 241
    {"decor/hm_gb_grass_staggered_spikes_small_08",
     "decorations/small/wilderness/grass/grass_tuft_staggered_spikes_small_gb08.png",
     "wilderness_grass", false, false, 0.48f, 0.48f, 0.5f, 0.828125f, 0.135f, true, 1, 0.3f, 0.2f, 0.24f, 0.36f, false, false, 8, 3, 15.0f, 20.0f},  // 242
    {"decor/hm_gb_grass_stepped_crown_small_05",
     "decorations/small/wilderness/grass/grass_tuft_stepped_crown_small_gb05.png",
     "wilderness_grass", false, false, 0.384f, 0.384f, 0.5f, 0.828125f, 0.108f, true, 1, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 8, 3, 15.0f, 20.0f},  // 243
    {"decor/hm_gb_grass_straw_pitchfork_small_11",
     "decorations/small/wilderness/grass/grass_tuft_straw_pitchfork_small_gb11.png",
     "wilderness_grass", false, false, 0.368f, 0.368f, 0.5f, 0.828125f, 0.1035f, false, 1, 0.23f, 0.2f, 0.184f, 0.276f, false, true, 2, 6, 15.0f, 20.0f},  // 244
    {"decor/hm_gb_grass_wide_notch_small_09",
     "decorations/small/wilderness/grass/grass_tuft_wide_notch_small_gb09.png",
     "wilderness_grass", false, false, 0.32f, 0.32f, 0.5f, 0.828125f, 0.09f, true, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, false, 8, 3, 15.0f, 20.0f},  // 245
    {"decor/hm_gb_grass_arching_cascade_medium_16",
     "decorations/medium/wilderness/grass/grass_clump_arching_cascade_medium_gb16.png",
     "wilderness_grass", false, false, 0.8f, 0.8f, 0.5f, 0.828125f, 0.225f, true, 2, 0.5f, 0.2f, 0.4f, 0.6f, false, false, 8, 6, 15.0f, 20.0f},  // 246
    {"decor/hm_gb_grass_dry_rake_medium_19",
     "decorations/medium/wilderness/grass/grass_clump_dry_rake_medium_gb19.png",
     "wilderness_grass", false, false, 0.672f, 0.672f, 0.5f, 0.828125f, 0.189f, false, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, true, 2, 6, 15.0f, 20.0f},  // 247
    {"decor/hm_gb_grass_forked_clump_medium_13",
     "decorations/medium/wilderness/grass/grass_clump_forked_clump_medium_gb13.png",
     "wilderness_grass", false, false, 0.72f, 0.72f, 0.5f, 0.828125f, 0.2025f, true, 2, 0.45f, 0.2f, 0.36f, 0.54f, false, false, 8, 6, 15.0f, 20.0f},  // 248
    {"decor/hm_gb_grass_mixed_wisps_medium_20",
     "decorations/medium/wilderness/grass/grass_clump_mixed_wisps_medium_gb20.png",
     "wilderness_grass", false, false, 0.688f, 0.688f, 0.5f, 0.828125f, 0.1935f, false, 2, 0.43f, 0.2f, 0.344f, 0.516f, false, true, 2, 6, 15.0f, 20.0f},  // 249
    {"decor/hm_gb_grass_radial_splay_medium_15",
     "decorations/medium/wilderness/grass/grass_clump_radial_splay_medium_gb15.png",
     "wilderness_grass", false, false, 0.56f, 0.56f, 0.5f, 0.828125f, 0.1575f, true, 2, 0.35f, 0.2f, 0.28f, 0.42f, false, false, 8, 6, 15.0f, 20.0f},  // 250
    {"decor/hm_gb_grass_sawtooth_mosaic_medium_17",
     "decorations/medium/wilderness/grass/grass_clump_sawtooth_mosaic_medium_gb17.png",
     "wilderness_grass", false, false, 0.64f, 0.64f, 0.5f, 0.828125f, 0.18f, true, 2, 0.4f, 0.2f, 0.32f, 0.48f, false, false, 8, 6, 15.0f, 20.0f},  // 251
    {"decor/hm_gb_grass_shadow_open_clump_medium_18",
     "decorations/medium/wilderness/grass/grass_clump_shadow_open_clump_medium_gb18.png",
     "wilderness_grass", false, false, 0.768f, 0.768f, 0.5f, 0.828125f, 0.216f, true, 2, 0.48f, 0.2f, 0.384f, 0.576f, false, false, 8, 6, 15.0f, 20.0f},  // 252
    {"decor/hm_gb_grass_upright_bundle_medium_14",
     "decorations/medium/wilderness/grass/grass_clump_upright_bundle_medium_gb14.png",
     "wilderness_grass", false, false, 0.8f, 0.8f, 0.5f, 0.828125f, 0.225f, true, 2, 0.5f, 0.2f, 0.4f, 0.6f, false, false, 8, 6, 15.0f, 20.0f},  // 253
    {"decor/hm_gb_grass_meadow_trio_big_21",
     "decorations/big/wilderness/grass/grass_patch_meadow_trio_big_gb21.png",
     "wilderness_grass", false, false, 0.72f, 0.72f, 0.5f, 0.828125f, 0.2025f, true, 3, 0.45f, 0.2f, 0.36f, 0.54f, false, false, 8, 6, 15.0f, 20.0f},  // 254
    {"decor/hm_gb_grass_open_crescent_big_23",
     "decorations/big/wilderness/grass/grass_patch_open_crescent_big_gb23.png",
     "wilderness_grass", false, false, 0.768f, 0.768f, 0.5f, 0.828125f, 0.216f, true, 3, 0.48f, 0.2f, 0.384f, 0.576f, false, false, 8, 6, 15.0f, 20.0f},  // 255
    {"decor/hm_gb_grass_ribbon_chain_big_22",
     "decorations/big/wilderness/grass/grass_patch_ribbon_chain_big_gb22.png",
     "wilderness_grass", false, false, 0.64f, 0.64f, 0.5f, 0.828125f, 0.18f, true, 3, 0.4f, 0.2f, 0.32f, 0.48f, false, false, 8, 6, 15.0f, 20.0f},  // 256
    {"decor/hm_gb_grass_verge_step_patch_big_24",
     "decorations/big/wilderness/grass/grass_patch_verge_step_patch_big_gb24.png",
     "wilderness_grass", false, false, 0.704f, 0.704f, 0.5f, 0.828125f, 0.198f, false, 3, 0.44f, 0.2f, 0.352f, 0.528f, false, true, 2, 6, 15.0f, 20.0f},  // 257
    {"decor/wilderness_rocks_small_blunt_granite_fragment_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_blunt_granite_fragment_01.png",
     "wilderness_rocks", false, false, 0.275f, 0.275f, 0.5f, 0.71875f, 0.115f, true, 1, 0.125f, 0.2f, 0.1f, 0.15f, false, false, 8, 3, 15.0f, 20.0f},  // 258
    {"decor/wilderness_rocks_small_chipped_granite_cuboid_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_chipped_granite_cuboid_01.png",
     "wilderness_rocks", false, false, 0.242f, 0.242f, 0.5f, 0.71875f, 0.1012f, true, 1, 0.11f, 0.2f, 0.088f, 0.132f, false, false, 8, 3, 15.0f, 20.0f},  // 259
    {"decor/wilderness_rocks_small_fork_notched_stone_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_fork_notched_stone_01.png",
     "wilderness_rocks", false, false, 0.243692f, 0.243692f, 0.5f, 0.71875f, 0.101907f, true, 1, 0.110769f, 0.2f, 0.0886152f, 0.132923f, false, false, 8, 3, 15.0f, 20.0f},  // 260
    {"decor/wilderness_rocks_small_granite_chip_pair_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_granite_chip_pair_01.png",
     "wilderness_rocks", false, false, 0.236922f, 0.236922f, 0.5f, 0.71875f, 0.0990766f, true, 1, 0.107692f, 0.2f, 0.0861536f, 0.12923f, false, false, 8, 3, 15.0f, 20.0f},  // 261
    {"decor/wilderness_rocks_small_granite_pebble_cluster_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_granite_pebble_cluster_01.png",
     "wilderness_rocks", false, false, 0.324922f, 0.324922f, 0.5f, 0.71875f, 0.135877f, true, 1, 0.147692f, 0.2f, 0.118154f, 0.17723f, false, false, 8, 3, 15.0f, 20.0f},  // 262
    {"decor/wilderness_rocks_small_rounded_triangle_stone_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_rounded_triangle_stone_01.png",
     "wilderness_rocks", false, false, 0.390922f, 0.390922f, 0.5f, 0.71875f, 0.163477f, true, 1, 0.177692f, 0.2f, 0.142154f, 0.21323f, false, false, 8, 3, 15.0f, 20.0f},  // 263
    {"decor/wilderness_rocks_small_shallow_split_stone_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_shallow_split_stone_01.png",
     "wilderness_rocks", false, false, 0.231f, 0.231f, 0.5f, 0.71875f, 0.0966f, true, 1, 0.105f, 0.2f, 0.084f, 0.126f, false, false, 8, 3, 15.0f, 20.0f},  // 264
    {"decor/wilderness_rocks_small_stepped_granite_flake_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_stepped_granite_flake_01.png",
     "wilderness_rocks", false, false, 0.264f, 0.264f, 0.5f, 0.71875f, 0.1104f, true, 1, 0.12f, 0.2f, 0.096f, 0.144f, false, false, 8, 3, 15.0f, 20.0f},  // 265
    {"decor/wilderness_rocks_small_weathered_arrow_chunk_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_weathered_arrow_chunk_01.png",
     "wilderness_rocks", false, false, 0.289384f, 0.289384f, 0.5f, 0.71875f, 0.121015f, true, 1, 0.131538f, 0.2f, 0.10523f, 0.157846f, false, false, 8, 3, 15.0f, 20.0f},  // 266
    {"decor/wilderness_rocks_small_weathered_oval_pebble_01",
     "decorations/small/wilderness/rocks/wilderness_rocks_small_weathered_oval_pebble_01.png",
     "wilderness_rocks", false, false, 0.209f, 0.209f, 0.5f, 0.71875f, 0.0874f, true, 1, 0.095f, 0.2f, 0.076f, 0.114f, false, false, 8, 3, 15.0f, 20.0f},  // 267
    {"decor/wilderness_rocks_medium_angular_fractured_nodule_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_angular_fractured_nodule_01.png",
     "wilderness_rocks", false, false, 0.948148f, 0.948148f, 0.414062f, 0.710938f, 0.4f, true, 2, 0.42963f, 0.2f, 0.343704f, 0.515556f, false, false, 8, 3, 15.0f, 20.0f},  // 268
    {"decor/wilderness_rocks_medium_blunt_granite_wedge_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_blunt_granite_wedge_01.png",
     "wilderness_rocks", false, false, 1.21f, 1.21f, 0.5f, 0.71875f, 0.506f, true, 2, 0.55f, 0.2f, 0.44f, 0.66f, false, false, 8, 3, 15.0f, 20.0f},  // 269
    {"decor/wilderness_rocks_medium_flat_granite_slab_group_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_flat_granite_slab_group_01.png",
     "wilderness_rocks", false, false, 1.1713f, 1.1713f, 0.5f, 0.71875f, 0.489814f, true, 2, 0.532407f, 0.2f, 0.425926f, 0.638888f, false, false, 8, 3, 15.0f, 20.0f},  // 270
    {"decor/wilderness_rocks_medium_grey_fractured_boulder_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_grey_fractured_boulder_01.png",
     "wilderness_rocks", false, false, 1.47074f, 1.47074f, 0.5f, 0.71875f, 0.615037f, true, 2, 0.668518f, 0.2f, 0.534814f, 0.802222f, false, false, 8, 3, 15.0f, 20.0f},  // 271
    {"decor/wilderness_rocks_medium_ledge_broken_boulder_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_ledge_broken_boulder_01.png",
     "wilderness_rocks", false, false, 1.45241f, 1.45241f, 0.5f, 0.71875f, 0.60737f, true, 2, 0.660185f, 0.2f, 0.528148f, 0.792222f, false, false, 8, 3, 15.0f, 20.0f},  // 272
    {"decor/wilderness_rocks_medium_lichen_granite_wedge_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_lichen_granite_wedge_01.png",
     "wilderness_rocks", false, false, 1.26296f, 1.26296f, 0.5f, 0.71875f, 0.528148f, false, 2, 0.574074f, 0.2f, 0.459259f, 0.688889f, false, false, 2, 3, 15.0f, 20.0f},  // 273
    {"decor/wilderness_rocks_medium_river_cobble_triplet_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_river_cobble_triplet_01.png",
     "wilderness_rocks", false, false, 1.46667f, 1.46667f, 0.5f, 0.71875f, 0.613334f, true, 2, 0.666667f, 0.2f, 0.533334f, 0.8f, false, false, 8, 3, 15.0f, 20.0f},  // 274
    {"decor/wilderness_rocks_medium_rounded_dimpled_cobble_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_rounded_dimpled_cobble_01.png",
     "wilderness_rocks", false, false, 0.865742f, 0.865742f, 0.5f, 0.71875f, 0.362037f, true, 2, 0.393519f, 0.2f, 0.314815f, 0.472223f, false, false, 8, 3, 15.0f, 20.0f},  // 275
    {"decor/wilderness_rocks_medium_rounded_weathered_boulder_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_rounded_weathered_boulder_01.png",
     "wilderness_rocks", false, false, 1.19778f, 1.19778f, 0.5f, 0.71875f, 0.500888f, true, 2, 0.544444f, 0.2f, 0.435555f, 0.653333f, false, false, 8, 3, 15.0f, 20.0f},  // 276
    {"decor/wilderness_rocks_medium_shallow_pitted_boulder_01",
     "decorations/medium/wilderness/rocks/wilderness_rocks_medium_shallow_pitted_boulder_01.png",
     "wilderness_rocks", false, false, 1.17333f, 1.17333f, 0.5f, 0.71875f, 0.490666f, true, 2, 0.533333f, 0.2f, 0.426666f, 0.64f, false, false, 8, 3, 15.0f, 20.0f},  // 277
    {"decor/wilderness_rocks_big_broad_weathered_hulk_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_broad_weathered_hulk_01.png",
     "wilderness_rocks", false, false, 4.07273f, 4.07273f, 0.424579f, 0.730469f, 1.75f, false, 3, 1.90909f, 0.2f, 1.52727f, 2.29091f, false, false, 2, 3, 15.0f, 20.0f},  // 278
    {"decor/wilderness_rocks_big_broken_low_ridge_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_broken_low_ridge_01.png",
     "wilderness_rocks", false, false, 3.68001f, 3.68001f, 0.5f, 0.71875f, 1.53891f, false, 3, 1.67273f, 0.2f, 1.33818f, 2.00728f, false, false, 2, 3, 15.0f, 20.0f},  // 279
    {"decor/wilderness_rocks_big_glacial_erratic_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_glacial_erratic_01.png",
     "wilderness_rocks", false, false, 5.09199f, 5.09199f, 0.5f, 0.71875f, 2.12938f, false, 3, 2.31454f, 0.2f, 1.85163f, 2.77745f, false, false, 2, 3, 15.0f, 20.0f},  // 280
    {"decor/wilderness_rocks_big_grooved_granite_boulder_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_grooved_granite_boulder_01.png",
     "wilderness_rocks", false, false, 3.77599f, 3.77599f, 0.5f, 0.71875f, 1.57905f, false, 3, 1.71636f, 0.2f, 1.37309f, 2.05963f, false, false, 2, 3, 15.0f, 20.0f},  // 281
    {"decor/wilderness_rocks_big_low_fractured_cluster_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_low_fractured_cluster_01.png",
     "wilderness_rocks", false, false, 4.332f, 4.332f, 0.5f, 0.71875f, 1.81156f, false, 3, 1.96909f, 0.2f, 1.57527f, 2.36291f, false, false, 2, 3, 15.0f, 20.0f},  // 282
    {"decor/wilderness_rocks_big_low_granite_outcrop_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_low_granite_outcrop_01.png",
     "wilderness_rocks", false, false, 3.83999f, 3.83999f, 0.5f, 0.71875f, 1.60581f, false, 3, 1.74545f, 0.2f, 1.39636f, 2.09454f, false, false, 2, 3, 15.0f, 20.0f},  // 283
    {"decor/wilderness_rocks_big_moss_crowned_boulder_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_moss_crowned_boulder_01.png",
     "wilderness_rocks", false, false, 4.29f, 4.29f, 0.5f, 0.71875f, 1.794f, false, 3, 1.95f, 0.2f, 1.56f, 2.34f, false, false, 2, 3, 15.0f, 20.0f},  // 284
    {"decor/wilderness_rocks_big_offset_granite_slabs_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_offset_granite_slabs_01.png",
     "wilderness_rocks", false, false, 4.12999f, 4.12999f, 0.5f, 0.71875f, 1.72709f, false, 3, 1.87727f, 0.2f, 1.50182f, 2.25272f, false, false, 2, 3, 15.0f, 20.0f},  // 285
    {"decor/wilderness_rocks_big_rounded_granite_pair_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_rounded_granite_pair_01.png",
     "wilderness_rocks", false, false, 4.8f, 4.8f, 0.5f, 0.71875f, 2.00727f, false, 3, 2.18182f, 0.2f, 1.74546f, 2.61818f, false, false, 2, 3, 15.0f, 20.0f},  // 286
    {"decor/wilderness_rocks_big_split_granite_boulder_01",
     "decorations/big/wilderness/rocks/wilderness_rocks_big_split_granite_boulder_01.png",
     "wilderness_rocks", false, false, 4.026f, 4.026f, 0.5f, 0.71875f, 1.6836f, false, 3, 1.83f, 0.2f, 1.464f, 2.196f, false, false, 2, 3, 15.0f, 20.0f},  // 287
    {"decor/wilderness_trees_small_bare_fork_sapling_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_bare_fork_sapling_01.png",
     "wilderness_trees", false, false, 1.04727f, 1.04727f, 0.5f, 0.925781f, 0.27f, false, 1, 0.9f, 0.2f, 0.72f, 1.08f, false, false, 2, 7, 15.0f, 20.0f},  // 288
    {"decor/wilderness_trees_small_bent_pine_seedling_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_bent_pine_seedling_01.png",
     "wilderness_trees", false, false, 0.814545f, 0.814545f, 0.5f, 0.925781f, 0.21f, true, 1, 0.7f, 0.2f, 0.56f, 0.84f, false, false, 8, 7, 15.0f, 20.0f},  // 289
    {"decor/wilderness_trees_small_broken_hollow_stump_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_broken_hollow_stump_01.png",
     "wilderness_trees", false, false, 0.872727f, 0.872727f, 0.5f, 0.925781f, 0.225f, false, 1, 0.75f, 0.2f, 0.6f, 0.9f, false, false, 1, 3, 15.0f, 20.0f},  // 290
    {"decor/wilderness_trees_small_dead_crook_trunk_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_dead_crook_trunk_01.png",
     "wilderness_trees", false, false, 1.16364f, 1.16364f, 0.5f, 0.925781f, 0.3f, false, 1, 1.0f, 0.2f, 0.8f, 1.2f, false, false, 1, 3, 15.0f, 20.0f},  // 291
    {"decor/wilderness_trees_small_fallen_bark_branch_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_fallen_bark_branch_01.png",
     "wilderness_trees", false, false, 0.344616f, 0.344616f, 0.5f, 0.925781f, 0.0888462f, true, 1, 0.296154f, 0.2f, 0.236923f, 0.355385f, false, false, 8, 7, 15.0f, 20.0f},  // 292
    {"decor/wilderness_trees_small_gnarled_low_pine_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_gnarled_low_pine_01.png",
     "wilderness_trees", false, false, 1.16364f, 1.16364f, 0.5f, 0.925781f, 0.3f, true, 1, 1.0f, 0.2f, 0.8f, 1.2f, false, false, 8, 7, 15.0f, 20.0f},  // 293
    {"decor/wilderness_trees_small_root_snag_upright_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_root_snag_upright_01.png",
     "wilderness_trees", false, false, 0.814545f, 0.814545f, 0.5f, 0.925781f, 0.21f, false, 1, 0.7f, 0.2f, 0.56f, 0.84f, false, false, 1, 3, 15.0f, 20.0f},  // 294
    {"decor/wilderness_trees_small_single_whorl_fir_seedling_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_single_whorl_fir_seedling_01.png",
     "wilderness_trees", false, false, 0.756364f, 0.756364f, 0.5f, 0.925781f, 0.195f, true, 1, 0.65f, 0.2f, 0.52f, 0.78f, false, false, 8, 3, 15.0f, 20.0f},  // 295
    {"decor/wilderness_trees_small_stubby_pine_juvenile_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_stubby_pine_juvenile_01.png",
     "wilderness_trees", false, false, 1.16364f, 1.16364f, 0.5f, 0.925781f, 0.3f, true, 1, 1.0f, 0.2f, 0.8f, 1.2f, false, false, 8, 7, 15.0f, 20.0f},  // 296
    {"decor/wilderness_trees_small_stump_side_seedling_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_stump_side_seedling_01.png",
     "wilderness_trees", false, false, 0.930909f, 0.930909f, 0.5f, 0.925781f, 0.24f, true, 1, 0.8f, 0.2f, 0.64f, 0.96f, false, false, 8, 3, 15.0f, 20.0f},  // 297
    {"decor/wilderness_trees_small_three_spray_pine_seedling_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_three_spray_pine_seedling_01.png",
     "wilderness_trees", false, false, 0.930909f, 0.930909f, 0.5f, 0.925781f, 0.24f, true, 1, 0.8f, 0.2f, 0.64f, 0.96f, false, false, 8, 7, 15.0f, 20.0f},  // 298
    {"decor/wilderness_trees_small_twin_fir_shoots_01",
     "decorations/small/wilderness/trees/wilderness_trees_small_twin_fir_shoots_01.png",
     "wilderness_trees", false, false, 0.989091f, 0.989091f, 0.5f, 0.925781f, 0.255f, true, 1, 0.85f, 0.2f, 0.68f, 1.02f, false, false, 8, 3, 15.0f, 20.0f},  // 299
    {"decor/wilderness_trees_medium_bare_young_conifer_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_bare_young_conifer_01.png",
     "wilderness_trees", false, false, 4.5037f, 4.5037f, 0.460938f, 0.914062f, 0.809259f, false, 2, 3.8f, 0.2f, 3.04f, 4.56f, false, false, 1, 7, 15.0f, 20.0f},  // 300
    {"decor/wilderness_trees_medium_bent_young_pine_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_bent_young_pine_01.png",
     "wilderness_trees", false, false, 4.42182f, 4.42182f, 0.5f, 0.925781f, 1.14f, true, 2, 3.8f, 0.2f, 3.04f, 4.56f, false, false, 8, 7, 15.0f, 20.0f},  // 301
    {"decor/wilderness_trees_medium_broken_cedar_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_broken_cedar_01.png",
     "wilderness_trees", false, false, 4.36364f, 4.36364f, 0.5f, 0.925781f, 1.125f, false, 2, 3.75f, 0.2f, 3.0f, 4.5f, false, false, 2, 7, 15.0f, 20.0f},  // 302
    {"decor/wilderness_trees_medium_compact_layered_pine_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_compact_layered_pine_01.png",
     "wilderness_trees", false, false, 4.42182f, 4.42182f, 0.5f, 0.925781f, 1.14f, true, 2, 3.8f, 0.2f, 3.04f, 4.56f, false, false, 8, 7, 15.0f, 20.0f},  // 303
    {"decor/wilderness_trees_medium_dense_young_fir_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_dense_young_fir_01.png",
     "wilderness_trees", false, false, 4.53818f, 4.53818f, 0.5f, 0.925781f, 1.17f, true, 2, 3.9f, 0.2f, 3.12f, 4.68f, false, false, 8, 3, 15.0f, 20.0f},  // 304
    {"decor/wilderness_trees_medium_forked_young_fir_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_forked_young_fir_01.png",
     "wilderness_trees", false, false, 4.65455f, 4.65455f, 0.5f, 0.925781f, 1.2f, false, 2, 4.0f, 0.2f, 3.2f, 4.8f, false, false, 2, 3, 15.0f, 20.0f},  // 305
    {"decor/wilderness_trees_medium_leaning_sparse_spruce_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_leaning_sparse_spruce_01.png",
     "wilderness_trees", false, false, 4.77091f, 4.77091f, 0.5f, 0.925781f, 1.23f, true, 2, 4.1f, 0.2f, 3.28f, 4.92f, false, false, 8, 3, 15.0f, 20.0f},  // 306
    {"decor/wilderness_trees_medium_sparse_larch_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_sparse_larch_01.png",
     "wilderness_trees", false, false, 4.65455f, 4.65455f, 0.5f, 0.925781f, 1.2f, true, 2, 4.0f, 0.2f, 3.2f, 4.8f, false, false, 8, 7, 15.0f, 20.0f},  // 307
    {"decor/wilderness_trees_medium_twin_stem_pine_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_twin_stem_pine_01.png",
     "wilderness_trees", false, false, 4.65455f, 4.65455f, 0.5f, 0.925781f, 1.2f, true, 2, 4.0f, 0.2f, 3.2f, 4.8f, false, false, 8, 7, 15.0f, 20.0f},  // 308
    {"decor/wilderness_trees_medium_windswept_young_pine_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_windswept_young_pine_01.png",
     "wilderness_trees", false, false, 4.42182f, 4.42182f, 0.5f, 0.925781f, 1.14f, false, 2, 3.8f, 0.2f, 3.04f, 4.56f, false, false, 2, 7, 15.0f, 20.0f},  // 309
    {"decor/wilderness_trees_medium_young_open_fir_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_young_open_fir_01.png",
     "wilderness_trees", false, false, 4.65455f, 4.65455f, 0.5f, 0.925781f, 1.2f, true, 2, 4.0f, 0.2f, 3.2f, 4.8f, false, false, 8, 3, 15.0f, 20.0f},  // 310
    {"decor/wilderness_trees_medium_young_spiral_juniper_01",
     "decorations/medium/wilderness/trees/wilderness_trees_medium_young_spiral_juniper_01.png",
     "wilderness_trees", false, false, 4.65455f, 4.65455f, 0.5f, 0.925781f, 1.2f, true, 2, 4.0f, 0.2f, 3.2f, 4.8f, false, false, 8, 7, 15.0f, 20.0f},  // 311
    {"decor/wilderness_trees_big_crooked_old_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_crooked_old_pine_01.png",
     "wilderness_trees", false, false, 12.8f, 12.8f, 0.5f, 0.925781f, 3.3f, true, 3, 11.0f, 0.2f, 8.8f, 13.2f, false, false, 8, 7, 15.0f, 20.0f},  // 312
    {"decor/wilderness_trees_big_dense_long_bough_fir_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_dense_long_bough_fir_01.png",
     "wilderness_trees", false, false, 13.3818f, 13.3818f, 0.504687f, 0.925781f, 4.33864f, true, 3, 11.5f, 0.2f, 9.2f, 13.8f, true, false, 8, 3, 15.0f, 20.0f},  // 313
    {"decor/wilderness_trees_big_flat_crown_stone_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_flat_crown_stone_pine_01.png",
     "wilderness_trees", false, false, 11.6364f, 11.6364f, 0.5f, 0.925781f, 3.0f, true, 3, 10.0f, 0.2f, 8.0f, 12.0f, false, false, 8, 7, 15.0f, 20.0f},  // 314
    {"decor/wilderness_trees_big_forked_twin_crown_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_forked_twin_crown_pine_01.png",
     "wilderness_trees", false, false, 13.3818f, 13.3818f, 0.5f, 0.925781f, 3.45f, false, 3, 11.5f, 0.2f, 9.2f, 13.8f, false, false, 2, 7, 15.0f, 20.0f},  // 315
    {"decor/wilderness_trees_big_high_crown_sparse_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_high_crown_sparse_pine_01.png",
     "wilderness_trees", false, false, 13.9636f, 13.9636f, 0.527344f, 0.925781f, 3.0f, true, 3, 12.0f, 0.2f, 9.6f, 14.4f, true, false, 8, 7, 15.0f, 18.0f},  // 316
    {"decor/wilderness_trees_big_irregular_tiered_spruce_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_irregular_tiered_spruce_01.png",
     "wilderness_trees", false, false, 13.9636f, 13.9636f, 0.5f, 0.925781f, 3.6f, true, 3, 12.0f, 0.2f, 9.6f, 14.4f, true, false, 8, 3, 15.0f, 20.0f},  // 317
    {"decor/wilderness_trees_big_lightning_split_dead_tree_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_lightning_split_dead_tree_01.png",
     "wilderness_trees", false, false, 10.4727f, 10.4727f, 0.536458f, 0.925781f, 2.86364f, false, 3, 9.0f, 0.2f, 7.5f, 10.8f, false, false, 1, 3, 15.0f, 20.0f},  // 318
    {"decor/wilderness_trees_big_old_hollow_fir_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_old_hollow_fir_01.png",
     "wilderness_trees", false, false, 12.8f, 12.8f, 0.509375f, 0.925781f, 3.5f, false, 3, 11.0f, 0.2f, 8.8f, 13.2f, false, false, 1, 3, 15.0f, 20.0f},  // 319
    {"decor/wilderness_trees_big_open_spreading_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_open_spreading_pine_01.png",
     "wilderness_trees", false, false, 11.6364f, 11.6364f, 0.5f, 0.925781f, 3.0f, true, 3, 10.0f, 0.2f, 8.0f, 12.0f, false, false, 8, 7, 15.0f, 20.0f},  // 320
    {"decor/wilderness_trees_big_scarred_broad_fir_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_scarred_broad_fir_01.png",
     "wilderness_trees", false, false, 12.2182f, 12.2182f, 0.5f, 0.925781f, 3.15f, true, 3, 10.5f, 0.2f, 8.4f, 12.6f, false, false, 8, 3, 15.0f, 20.0f},  // 321
    {"decor/wilderness_trees_big_sparse_dead_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_sparse_dead_pine_01.png",
     "wilderness_trees", false, false, 11.6364f, 11.6364f, 0.5f, 0.925781f, 3.0f, false, 3, 10.0f, 0.2f, 8.0f, 12.0f, false, false, 1, 3, 15.0f, 20.0f},  // 322
    {"decor/wilderness_trees_big_wind_leaning_pine_01",
     "decorations/big/wilderness/trees/wilderness_trees_big_wind_leaning_pine_01.png",
     "wilderness_trees", false, false, 12.8f, 12.8f, 0.5f, 0.925781f, 3.3f, false, 3, 11.0f, 0.2f, 8.8f, 13.2f, false, false, 2, 7, 15.0f, 20.0f},  // 323
    {"decor/wilderness_flowers_small_closed_woodland_bud_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_closed_woodland_bud_01_red.png",
     "wilderness_flowers", false, false, 0.224f, 0.224f, 0.515625f, 0.734375f, 0.091f, false, 1, 0.14f, 0.2f, 0.112f, 0.168f, false, false, 2, 6, 15.0f, 20.0f},  // 324
    {"decor/wilderness_flowers_small_closed_woodland_bud_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_closed_woodland_bud_01_blue.png",
     "wilderness_flowers", false, false, 0.224f, 0.224f, 0.515625f, 0.734375f, 0.091f, false, 1, 0.14f, 0.2f, 0.112f, 0.168f, false, false, 2, 6, 15.0f, 20.0f},  // 325
    {"decor/wilderness_flowers_small_closed_woodland_bud_01_ivory",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_closed_woodland_bud_01_ivory.png",
     "wilderness_flowers", false, false, 0.224f, 0.224f, 0.515625f, 0.734375f, 0.091f, false, 1, 0.14f, 0.2f, 0.112f, 0.168f, false, false, 2, 6, 15.0f, 20.0f},  // 326
    {"decor/wilderness_flowers_small_copper_buttercup_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_copper_buttercup_01_red.png",
     "wilderness_flowers", false, false, 0.288f, 0.288f, 0.5f, 0.734375f, 0.117f, false, 1, 0.18f, 0.2f, 0.144f, 0.216f, false, false, 2, 6, 15.0f, 20.0f},  // 327
    {"decor/wilderness_flowers_small_copper_buttercup_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_copper_buttercup_01_blue.png",
     "wilderness_flowers", false, false, 0.288f, 0.288f, 0.5f, 0.734375f, 0.117f, false, 1, 0.18f, 0.2f, 0.144f, 0.216f, false, false, 2, 6, 15.0f, 20.0f},  // 328
    {"decor/wilderness_flowers_small_copper_buttercup_01_ivory",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_copper_buttercup_01_ivory.png",
     "wilderness_flowers", false, false, 0.288f, 0.288f, 0.5f, 0.734375f, 0.117f, false, 1, 0.18f, 0.2f, 0.144f, 0.216f, false, false, 2, 6, 15.0f, 20.0f},  // 329
    {"decor/wilderness_flowers_small_dandelion_seed_head_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_dandelion_seed_head_01_red.png",
     "wilderness_flowers", false, false, 0.336f, 0.336f, 0.5f, 0.734375f, 0.1365f, false, 1, 0.21f, 0.2f, 0.168f, 0.252f, false, false, 2, 6, 15.0f, 20.0f},  // 330
    {"decor/wilderness_flowers_small_dandelion_seed_head_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_dandelion_seed_head_01_blue.png",
     "wilderness_flowers", false, false, 0.336f, 0.336f, 0.5f, 0.734375f, 0.1365f, false, 1, 0.21f, 0.2f, 0.168f, 0.252f, false, false, 2, 6, 15.0f, 20.0f},  // 331
    {"decor/wilderness_flowers_small_dandelion_seed_head_01_gold",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_dandelion_seed_head_01_gold.png",
     "wilderness_flowers", false, false, 0.336f, 0.336f, 0.5f, 0.734375f, 0.1365f, false, 1, 0.21f, 0.2f, 0.168f, 0.252f, false, false, 2, 6, 15.0f, 20.0f},  // 332
    {"decor/wilderness_flowers_small_nodding_ivory_bell_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_nodding_ivory_bell_01_red.png",
     "wilderness_flowers", false, false, 0.272f, 0.272f, 0.5f, 0.734375f, 0.1105f, false, 1, 0.17f, 0.2f, 0.136f, 0.204f, false, false, 2, 6, 15.0f, 20.0f},  // 333
    {"decor/wilderness_flowers_small_nodding_ivory_bell_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_nodding_ivory_bell_01_blue.png",
     "wilderness_flowers", false, false, 0.272f, 0.272f, 0.5f, 0.734375f, 0.1105f, false, 1, 0.17f, 0.2f, 0.136f, 0.204f, false, false, 2, 6, 15.0f, 20.0f},  // 334
    {"decor/wilderness_flowers_small_nodding_ivory_bell_01_gold",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_nodding_ivory_bell_01_gold.png",
     "wilderness_flowers", false, false, 0.272f, 0.272f, 0.5f, 0.734375f, 0.1105f, false, 1, 0.17f, 0.2f, 0.136f, 0.204f, false, false, 2, 6, 15.0f, 20.0f},  // 335
    {"decor/wilderness_flowers_small_single_white_daisy_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_single_white_daisy_01_red.png",
     "wilderness_flowers", false, false, 0.32f, 0.32f, 0.5f, 0.734375f, 0.13f, false, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, false, 2, 6, 15.0f, 20.0f},  // 336
    {"decor/wilderness_flowers_small_single_white_daisy_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_single_white_daisy_01_blue.png",
     "wilderness_flowers", false, false, 0.32f, 0.32f, 0.5f, 0.734375f, 0.13f, false, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, false, 2, 6, 15.0f, 20.0f},  // 337
    {"decor/wilderness_flowers_small_single_white_daisy_01_gold",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_single_white_daisy_01_gold.png",
     "wilderness_flowers", false, false, 0.32f, 0.32f, 0.5f, 0.734375f, 0.13f, false, 1, 0.2f, 0.2f, 0.16f, 0.24f, false, false, 2, 6, 15.0f, 20.0f},  // 338
    {"decor/wilderness_flowers_small_strawberry_blossom_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_strawberry_blossom_01_red.png",
     "wilderness_flowers", false, false, 0.192f, 0.192f, 0.5f, 0.734375f, 0.078f, false, 1, 0.12f, 0.2f, 0.096f, 0.144f, false, false, 2, 6, 15.0f, 20.0f},  // 339
    {"decor/wilderness_flowers_small_strawberry_blossom_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_strawberry_blossom_01_blue.png",
     "wilderness_flowers", false, false, 0.192f, 0.192f, 0.5f, 0.734375f, 0.078f, false, 1, 0.12f, 0.2f, 0.096f, 0.144f, false, false, 2, 6, 15.0f, 20.0f},  // 340
    {"decor/wilderness_flowers_small_strawberry_blossom_01_ivory",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_strawberry_blossom_01_ivory.png",
     "wilderness_flowers", false, false, 0.192f, 0.192f, 0.5f, 0.734375f, 0.078f, false, 1, 0.12f, 0.2f, 0.096f, 0.144f, false, false, 2, 6, 15.0f, 20.0f},  // 341
    {"decor/wilderness_flowers_small_tiny_purple_starlet_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_tiny_purple_starlet_01_red.png",
     "wilderness_flowers", false, false, 0.256f, 0.256f, 0.5f, 0.734375f, 0.104f, false, 1, 0.16f, 0.2f, 0.128f, 0.192f, false, false, 2, 6, 15.0f, 20.0f},  // 342
    {"decor/wilderness_flowers_small_tiny_purple_starlet_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_tiny_purple_starlet_01_blue.png",
     "wilderness_flowers", false, false, 0.256f, 0.256f, 0.5f, 0.734375f, 0.104f, false, 1, 0.16f, 0.2f, 0.128f, 0.192f, false, false, 2, 6, 15.0f, 20.0f},  // 343
    {"decor/wilderness_flowers_small_tiny_purple_starlet_01_ivory",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_tiny_purple_starlet_01_ivory.png",
     "wilderness_flowers", false, false, 0.256f, 0.256f, 0.5f, 0.734375f, 0.104f, false, 1, 0.16f, 0.2f, 0.128f, 0.192f, false, false, 2, 6, 15.0f, 20.0f},  // 344
    {"decor/wilderness_flowers_small_violet_rosette_bloom_01_red",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_violet_rosette_bloom_01_red.png",
     "wilderness_flowers", false, false, 0.208f, 0.208f, 0.5f, 0.734375f, 0.0845f, false, 1, 0.13f, 0.2f, 0.104f, 0.156f, false, false, 2, 6, 15.0f, 20.0f},  // 345
    {"decor/wilderness_flowers_small_violet_rosette_bloom_01_blue",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_violet_rosette_bloom_01_blue.png",
     "wilderness_flowers", false, false, 0.208f, 0.208f, 0.5f, 0.734375f, 0.0845f, false, 1, 0.13f, 0.2f, 0.104f, 0.156f, false, false, 2, 6, 15.0f, 20.0f},  // 346
    {"decor/wilderness_flowers_small_violet_rosette_bloom_01_ivory",
     "decorations/small/wilderness/flowers/wilderness_flowers_small_violet_rosette_bloom_01_ivory.png",
     "wilderness_flowers", false, false, 0.208f, 0.208f, 0.5f, 0.734375f, 0.0845f, false, 1, 0.13f, 0.2f, 0.104f, 0.156f, false, false, 2, 6, 15.0f, 20.0f},  // 347
    {"decor/wilderness_flowers_medium_golden_tansy_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_golden_tansy_01_red.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 2, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 348
    {"decor/wilderness_flowers_medium_golden_tansy_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_golden_tansy_01_blue.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 2, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 349
    {"decor/wilderness_flowers_medium_golden_tansy_01_ivory",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_golden_tansy_01_ivory.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 2, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 350
    {"decor/wilderness_flowers_medium_ivory_clover_clump_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_clover_clump_01_red.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 2, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 351
    {"decor/wilderness_flowers_medium_ivory_clover_clump_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_clover_clump_01_blue.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 2, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 352
    {"decor/wilderness_flowers_medium_ivory_clover_clump_01_gold",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_clover_clump_01_gold.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 2, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 353
    {"decor/wilderness_flowers_medium_ivory_woodland_clump_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_woodland_clump_01_red.png",
     "wilderness_flowers", false, false, 0.432f, 0.432f, 0.5f, 0.734375f, 0.1755f, false, 2, 0.27f, 0.2f, 0.216f, 0.324f, false, false, 2, 6, 15.0f, 20.0f},  // 354
    {"decor/wilderness_flowers_medium_ivory_woodland_clump_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_woodland_clump_01_blue.png",
     "wilderness_flowers", false, false, 0.432f, 0.432f, 0.5f, 0.734375f, 0.1755f, false, 2, 0.27f, 0.2f, 0.216f, 0.324f, false, false, 2, 6, 15.0f, 20.0f},  // 355
    {"decor/wilderness_flowers_medium_ivory_woodland_clump_01_gold",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_ivory_woodland_clump_01_gold.png",
     "wilderness_flowers", false, false, 0.432f, 0.432f, 0.5f, 0.734375f, 0.1755f, false, 2, 0.27f, 0.2f, 0.216f, 0.324f, false, false, 2, 6, 15.0f, 20.0f},  // 356
    {"decor/wilderness_flowers_medium_pale_campion_fork_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_pale_campion_fork_01_red.png",
     "wilderness_flowers", false, false, 0.592f, 0.592f, 0.5f, 0.734375f, 0.2405f, false, 2, 0.37f, 0.2f, 0.296f, 0.444f, false, false, 2, 6, 15.0f, 20.0f},  // 357
    {"decor/wilderness_flowers_medium_pale_campion_fork_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_pale_campion_fork_01_blue.png",
     "wilderness_flowers", false, false, 0.592f, 0.592f, 0.5f, 0.734375f, 0.2405f, false, 2, 0.37f, 0.2f, 0.296f, 0.444f, false, false, 2, 6, 15.0f, 20.0f},  // 358
    {"decor/wilderness_flowers_medium_pale_campion_fork_01_gold",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_pale_campion_fork_01_gold.png",
     "wilderness_flowers", false, false, 0.592f, 0.592f, 0.5f, 0.734375f, 0.2405f, false, 2, 0.37f, 0.2f, 0.296f, 0.444f, false, false, 2, 6, 15.0f, 20.0f},  // 359
    {"decor/wilderness_flowers_medium_purple_woodland_sprigs_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_purple_woodland_sprigs_01_red.png",
     "wilderness_flowers", false, false, 0.688f, 0.688f, 0.5f, 0.734375f, 0.2795f, false, 2, 0.43f, 0.2f, 0.344f, 0.516f, false, false, 2, 6, 15.0f, 20.0f},  // 360
    {"decor/wilderness_flowers_medium_purple_woodland_sprigs_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_purple_woodland_sprigs_01_blue.png",
     "wilderness_flowers", false, false, 0.688f, 0.688f, 0.5f, 0.734375f, 0.2795f, false, 2, 0.43f, 0.2f, 0.344f, 0.516f, false, false, 2, 6, 15.0f, 20.0f},  // 361
    {"decor/wilderness_flowers_medium_purple_woodland_sprigs_01_ivory",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_purple_woodland_sprigs_01_ivory.png",
     "wilderness_flowers", false, false, 0.688f, 0.688f, 0.5f, 0.734375f, 0.2795f, false, 2, 0.43f, 0.2f, 0.344f, 0.516f, false, false, 2, 6, 15.0f, 20.0f},  // 362
    {"decor/wilderness_flowers_medium_white_queen_anne_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_white_queen_anne_01_red.png",
     "wilderness_flowers", false, false, 0.672f, 0.672f, 0.5f, 0.734375f, 0.273f, false, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, false, 2, 6, 15.0f, 20.0f},  // 363
    {"decor/wilderness_flowers_medium_white_queen_anne_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_white_queen_anne_01_blue.png",
     "wilderness_flowers", false, false, 0.672f, 0.672f, 0.5f, 0.734375f, 0.273f, false, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, false, 2, 6, 15.0f, 20.0f},  // 364
    {"decor/wilderness_flowers_medium_white_queen_anne_01_gold",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_white_queen_anne_01_gold.png",
     "wilderness_flowers", false, false, 0.672f, 0.672f, 0.5f, 0.734375f, 0.273f, false, 2, 0.42f, 0.2f, 0.336f, 0.504f, false, false, 2, 6, 15.0f, 20.0f},  // 365
    {"decor/wilderness_flowers_medium_woodland_bell_clump_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_bell_clump_01_red.png",
     "wilderness_flowers", false, false, 0.512f, 0.512f, 0.5f, 0.734375f, 0.208f, false, 2, 0.32f, 0.2f, 0.256f, 0.384f, false, false, 2, 6, 15.0f, 20.0f},  // 366
    {"decor/wilderness_flowers_medium_woodland_bell_clump_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_bell_clump_01_blue.png",
     "wilderness_flowers", false, false, 0.512f, 0.512f, 0.5f, 0.734375f, 0.208f, false, 2, 0.32f, 0.2f, 0.256f, 0.384f, false, false, 2, 6, 15.0f, 20.0f},  // 367
    {"decor/wilderness_flowers_medium_woodland_bell_clump_01_ivory",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_bell_clump_01_ivory.png",
     "wilderness_flowers", false, false, 0.512f, 0.512f, 0.5f, 0.734375f, 0.208f, false, 2, 0.32f, 0.2f, 0.256f, 0.384f, false, false, 2, 6, 15.0f, 20.0f},  // 368
    {"decor/wilderness_flowers_medium_woodland_dog_violet_01_red",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_dog_violet_01_red.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 2, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 369
    {"decor/wilderness_flowers_medium_woodland_dog_violet_01_blue",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_dog_violet_01_blue.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 2, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 370
    {"decor/wilderness_flowers_medium_woodland_dog_violet_01_ivory",
     "decorations/medium/wilderness/flowers/wilderness_flowers_medium_woodland_dog_violet_01_ivory.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 2, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 371
    {"decor/wilderness_flowers_big_low_daisy_drift_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_daisy_drift_01_red.png",
     "wilderness_flowers", false, false, 0.544f, 0.544f, 0.5f, 0.734375f, 0.221f, false, 3, 0.34f, 0.2f, 0.272f, 0.408f, false, false, 2, 6, 15.0f, 20.0f},  // 372
    {"decor/wilderness_flowers_big_low_daisy_drift_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_daisy_drift_01_blue.png",
     "wilderness_flowers", false, false, 0.544f, 0.544f, 0.5f, 0.734375f, 0.221f, false, 3, 0.34f, 0.2f, 0.272f, 0.408f, false, false, 2, 6, 15.0f, 20.0f},  // 373
    {"decor/wilderness_flowers_big_low_daisy_drift_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_daisy_drift_01_ivory.png",
     "wilderness_flowers", false, false, 0.544f, 0.544f, 0.5f, 0.734375f, 0.221f, false, 3, 0.34f, 0.2f, 0.272f, 0.408f, false, false, 2, 6, 15.0f, 20.0f},  // 374
    {"decor/wilderness_flowers_big_low_ivory_lobed_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_lobed_patches_01_red.png",
     "wilderness_flowers", false, false, 0.496f, 0.496f, 0.5f, 0.734375f, 0.2015f, false, 3, 0.31f, 0.2f, 0.248f, 0.372f, false, false, 2, 6, 15.0f, 20.0f},  // 375
    {"decor/wilderness_flowers_big_low_ivory_lobed_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_lobed_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.496f, 0.496f, 0.5f, 0.734375f, 0.2015f, false, 3, 0.31f, 0.2f, 0.248f, 0.372f, false, false, 2, 6, 15.0f, 20.0f},  // 376
    {"decor/wilderness_flowers_big_low_ivory_lobed_patches_01_gold",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_lobed_patches_01_gold.png",
     "wilderness_flowers", false, false, 0.496f, 0.496f, 0.5f, 0.734375f, 0.2015f, false, 3, 0.31f, 0.2f, 0.248f, 0.372f, false, false, 2, 6, 15.0f, 20.0f},  // 377
    {"decor/wilderness_flowers_big_low_ivory_star_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_star_patches_01_red.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 3, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 378
    {"decor/wilderness_flowers_big_low_ivory_star_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_star_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 3, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 379
    {"decor/wilderness_flowers_big_low_ivory_star_patches_01_gold",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ivory_star_patches_01_gold.png",
     "wilderness_flowers", false, false, 0.384f, 0.384f, 0.5f, 0.734375f, 0.156f, false, 3, 0.24f, 0.2f, 0.192f, 0.288f, false, false, 2, 6, 15.0f, 20.0f},  // 380
    {"decor/wilderness_flowers_big_low_nodding_bell_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_nodding_bell_patches_01_red.png",
     "wilderness_flowers", false, false, 0.528f, 0.528f, 0.5f, 0.734375f, 0.2145f, false, 3, 0.33f, 0.2f, 0.264f, 0.396f, false, false, 2, 6, 15.0f, 20.0f},  // 381
    {"decor/wilderness_flowers_big_low_nodding_bell_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_nodding_bell_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.528f, 0.528f, 0.5f, 0.734375f, 0.2145f, false, 3, 0.33f, 0.2f, 0.264f, 0.396f, false, false, 2, 6, 15.0f, 20.0f},  // 382
    {"decor/wilderness_flowers_big_low_nodding_bell_patches_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_nodding_bell_patches_01_ivory.png",
     "wilderness_flowers", false, false, 0.528f, 0.528f, 0.5f, 0.734375f, 0.2145f, false, 3, 0.33f, 0.2f, 0.264f, 0.396f, false, false, 2, 6, 15.0f, 20.0f},  // 383
    {"decor/wilderness_flowers_big_low_ochre_rosette_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_rosette_patches_01_red.png",
     "wilderness_flowers", false, false, 0.4f, 0.4f, 0.5f, 0.734375f, 0.1625f, false, 3, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 2, 6, 15.0f, 20.0f},  // 384
    {"decor/wilderness_flowers_big_low_ochre_rosette_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_rosette_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.4f, 0.4f, 0.5f, 0.734375f, 0.1625f, false, 3, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 2, 6, 15.0f, 20.0f},  // 385
    {"decor/wilderness_flowers_big_low_ochre_rosette_patches_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_rosette_patches_01_ivory.png",
     "wilderness_flowers", false, false, 0.4f, 0.4f, 0.5f, 0.734375f, 0.1625f, false, 3, 0.25f, 0.2f, 0.2f, 0.3f, false, false, 2, 6, 15.0f, 20.0f},  // 386
    {"decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_yarrow_patches_01_red.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 3, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 387
    {"decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_yarrow_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 3, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 388
    {"decor/wilderness_flowers_big_low_ochre_yarrow_patches_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_ochre_yarrow_patches_01_ivory.png",
     "wilderness_flowers", false, false, 0.608f, 0.608f, 0.5f, 0.734375f, 0.247f, false, 3, 0.38f, 0.2f, 0.304f, 0.456f, false, false, 2, 6, 15.0f, 20.0f},  // 389
    {"decor/wilderness_flowers_big_low_purple_sprig_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_purple_sprig_patches_01_red.png",
     "wilderness_flowers", false, false, 0.576f, 0.576f, 0.5f, 0.734375f, 0.234f, false, 3, 0.36f, 0.2f, 0.288f, 0.432f, false, false, 2, 6, 15.0f, 20.0f},  // 390
    {"decor/wilderness_flowers_big_low_purple_sprig_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_purple_sprig_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.576f, 0.576f, 0.5f, 0.734375f, 0.234f, false, 3, 0.36f, 0.2f, 0.288f, 0.432f, false, false, 2, 6, 15.0f, 20.0f},  // 391
    {"decor/wilderness_flowers_big_low_purple_sprig_patches_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_purple_sprig_patches_01_ivory.png",
     "wilderness_flowers", false, false, 0.576f, 0.576f, 0.5f, 0.734375f, 0.234f, false, 3, 0.36f, 0.2f, 0.288f, 0.432f, false, false, 2, 6, 15.0f, 20.0f},  // 392
    {"decor/wilderness_flowers_big_low_violet_creeping_patches_01_red",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_violet_creeping_patches_01_red.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 3, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 393
    {"decor/wilderness_flowers_big_low_violet_creeping_patches_01_blue",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_violet_creeping_patches_01_blue.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 3, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 394
    {"decor/wilderness_flowers_big_low_violet_creeping_patches_01_ivory",
     "decorations/big/wilderness/flowers/wilderness_flowers_big_low_violet_creeping_patches_01_ivory.png",
     "wilderness_flowers", false, false, 0.352f, 0.352f, 0.5f, 0.734375f, 0.143f, false, 3, 0.22f, 0.2f, 0.176f, 0.264f, false, false, 2, 6, 15.0f, 20.0f},  // 395
};

// Stops the build when a row is added or dropped without this number being changed too. The
// trailing row numbers start at 0, so the last one is 395; the count is made up of 324 rows before
// the colour variants and 72 variants, three for each of the 24 flowers in rows 210 to 233. It
// checks the count alone: swapped rows or a repeated id pass. Since positions in the flora lists
// are remembered, a new row is best appended at the end, because one inserted earlier shifts the
// later rows.
static_assert(std::size(kRows) == 396);

}  // namespace

// Returns a reference to the one shared vector, so repeated calls cost no copy and an element's
// address is the same for each caller. The vector index equals the number written behind the row
// in the table. A caller that needs a changed row has to copy it first, because the elements are
// const through this reference.
const std::vector<DecorationAsset>& DecorationCatalogue() {
    // Copies the 396 rows in table order the first time control gets here; concurrent first
    // callers wait until that copy is complete. Only the structs are duplicated: their three text
    // pointers still refer to the string literals of the table. Being const, the vector cannot
    // grow and reallocate, which is what keeps pointers to its elements valid. It has to be
    // static, because the returned reference would otherwise outlive it.
    static const std::vector<DecorationAsset> rows(std::begin(kRows), std::end(kRows));
    return rows;
}

}  // namespace vantrel
