/*
 * Pins the decoration table both by sample rows and by rules that hold across its 396 rows: ids,
 * texture paths, flags and sizes must agree with each other. Rows are addressed by position, with
 * the cave, fort and town rows at 0 to 185, the wilderness from 186 and the flowers' colour
 * variants from 324. Inserting or moving a row therefore shifts the fixed positions and breaks
 * several tests at once. The colour variants are also checked against the species rows they derive
 * from.
 */
#include "content/catalogue/decoration_asset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace vantrel {
namespace {

const std::vector<DecorationAsset>& Rows() { return DecorationCatalogue(); }

// Every column but the id and the texture path.
auto Columns(const DecorationAsset& r) {
    // Wrapping category in a string_view makes the tuples compare its text; a plain C string would
    // compare by address, and equal names stored twice would differ.
    return std::make_tuple(std::string_view(r.category), r.on_surface, r.free_placement, r.width, r.height, r.pivot_x,
                           r.pivot_y, r.placement_radius, r.common, r.size_class, r.base_size, r.size_variation,
                           r.min_size, r.max_size, r.can_be_giant, r.dry_only, r.pick_weight, r.density_classes,
                           r.giant_min_size, r.giant_max_size);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

TEST(DecorationCatalogue, NamedRowsSitAtTheirPositions) {
    // A failed ASSERT leaves the test here, so a short table is not indexed past its end below.
    ASSERT_EQ(Rows().size(), 396u);
    const std::pair<size_t, const char*> named[] = {
        {0, "decor/caves_cave_rocks_big_calcite_sail_formation_01"},
        {186, "decor/hm_gb_bush_dusty_open_scrub_small_04"},
        {210, "decor/wilderness_flowers_small_closed_woodland_bud_01"},
        {234, "decor/hm_gb_grass_dry_edge_sweep_small_12"},
        {258, "decor/wilderness_rocks_small_blunt_granite_fragment_01"},
        {288, "decor/wilderness_trees_small_bare_fork_sapling_01"},
        {324, "decor/wilderness_flowers_small_closed_woodland_bud_01_red"},
        {395, "decor/wilderness_flowers_big_low_violet_creeping_patches_01_ivory"},
    };
    for (const auto& [pos, id] : named) EXPECT_STREQ(Rows()[pos].id, id) << pos;
    EXPECT_STREQ(Rows()[234].texture_path,
                 "decorations/small/wilderness/grass/grass_tuft_dry_edge_sweep_small_gb12.png");
    EXPECT_STREQ(Rows()[186].texture_path,
                 "decorations/small/wilderness/bushes/bush_dusty_open_scrub_small_gb04.png");
    EXPECT_STREQ(Rows()[0].texture_path,
                 "decorations/big/caves/cave_rocks/caves_cave_rocks_big_calcite_sail_formation_01.png");
    EXPECT_STREQ(Rows()[324].texture_path,
                 "decorations/small/wilderness/flowers/wilderness_flowers_small_closed_woodland_bud_01_red.png");
}

// The fully measured rows: every column as written down for them.
TEST(DecorationCatalogue, MeasuredRowsMatchEveryColumn) {
    // One row as expected; the zeros and ones in the table become bools. size_class is 0 outside
    // the wilderness, then 1 small, 2 medium and 3 big. density is a set of bits, so 6 is binary
    // 110 and 3 is 011.
    struct Expected {
        size_t pos;
        const char* id;
        bool on_surface, free_placement;
        float width, pivot_x, pivot_y, radius;
        bool common;
        int32_t size_class;
        float base, variation, min, max;
        bool giant, dry;
        int32_t weight, density;
        float giant_min, giant_max;
    };
    const Expected rows[] = {
        {0, "decor/caves_cave_rocks_big_calcite_sail_formation_01", 0, 0, 2.32727f, 0.5f, 0.925781f, 0.9545f, 1, 0, 0, 0, 0, 0, 0, 0, 1, 7, 15, 20},
        {2, "decor/caves_cave_rocks_big_cave_limestone_collapse_01", 0, 1, 2.79273f, 0.800781f, 0.839844f, 1.2f, 1, 0, 0, 0, 0, 0, 0, 0, 1, 7, 15, 20},
        {36, "decor/town_castle_clutter_medium_carved_scroll_case_01", 1, 0, 0.711111f, 0.328125f, 0.757812f, 0.3f, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7, 15, 20},
        {55, "decor/town_exterior_big_street_barrel_stand_01", 0, 0, 1.78228f, 0.824219f, 0.800781f, 0.766f, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7, 15, 20},
        {87, "decor/town_exterior_farmland_small_twine_spool_01", 1, 0, 0.1536f, 0.53125f, 0.890625f, 0.06f, 1, 0, 0, 0, 0, 0, 0, 0, 1, 7, 15, 20},
        {186, "decor/hm_gb_bush_dusty_open_scrub_small_04", 0, 0, 0.64f, 0.453125f, 0.671875f, 0.26f, 0, 1, 0.26f, 0.2f, 0.208f, 0.312f, 0, 1, 2, 6, 15, 20},
        {187, "decor/hm_gb_bush_leafy_scalloped_small_01", 0, 0, 0.746667f, 0.515625f, 0.671875f, 0.303333f, 1, 1, 0.28f, 0.2f, 0.224f, 0.336f, 0, 0, 8, 3, 15, 20},
        {234, "decor/hm_gb_grass_dry_edge_sweep_small_12", 0, 0, 0.256f, 0.509375f, 0.890625f, 0.092f, 0, 1, 0.2f, 0.2f, 0.16f, 0.24f, 0, 1, 2, 6, 15, 20},
        {241, "decor/hm_gb_grass_split_fan_small_01", 0, 0, 0.391111f, 0.546875f, 0.765625f, 0.152778f, 1, 1, 0.22f, 0.2f, 0.176f, 0.264f, 0, 0, 8, 3, 15, 20},
        {210, "decor/wilderness_flowers_small_closed_woodland_bud_01", 0, 0, 0.224f, 0.515625f, 0.734375f, 0.091f, 0, 1, 0.14f, 0.2f, 0.112f, 0.168f, 0, 0, 2, 6, 15, 20},
        {324, "decor/wilderness_flowers_small_closed_woodland_bud_01_red", 0, 0, 0.224f, 0.515625f, 0.734375f, 0.091f, 0, 1, 0.14f, 0.2f, 0.112f, 0.168f, 0, 0, 2, 6, 15, 20},
        {268, "decor/wilderness_rocks_medium_angular_fractured_nodule_01", 0, 0, 0.948148f, 0.414062f, 0.710938f, 0.4f, 1, 2, 0.42963f, 0.2f, 0.343704f, 0.515556f, 0, 0, 8, 3, 15, 20},
        {278, "decor/wilderness_rocks_big_broad_weathered_hulk_01", 0, 0, 4.07273f, 0.424579f, 0.730469f, 1.75f, 0, 3, 1.90909f, 0.2f, 1.52727f, 2.29091f, 0, 0, 2, 3, 15, 20},
        {300, "decor/wilderness_trees_medium_bare_young_conifer_01", 0, 0, 4.5037f, 0.460938f, 0.914062f, 0.809259f, 0, 2, 3.8f, 0.2f, 3.04f, 4.56f, 0, 0, 1, 7, 15, 20},
        {313, "decor/wilderness_trees_big_dense_long_bough_fir_01", 0, 0, 13.3818f, 0.504687f, 0.925781f, 4.33864f, 1, 3, 11.5f, 0.2f, 9.2f, 13.8f, 1, 0, 8, 3, 15, 20},
        {316, "decor/wilderness_trees_big_high_crown_sparse_pine_01", 0, 0, 13.9636f, 0.527344f, 0.925781f, 3, 1, 3, 12, 0.2f, 9.6f, 14.4f, 1, 0, 8, 7, 15, 18},
        {318, "decor/wilderness_trees_big_lightning_split_dead_tree_01", 0, 0, 10.4727f, 0.536458f, 0.925781f, 2.86364f, 0, 3, 9, 0.2f, 7.5f, 10.8f, 0, 0, 1, 3, 15, 20},
        {319, "decor/wilderness_trees_big_old_hollow_fir_01", 0, 0, 12.8f, 0.509375f, 0.925781f, 3.5f, 0, 3, 11, 0.2f, 8.8f, 13.2f, 0, 0, 1, 3, 15, 20},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.pos);
        const DecorationAsset& r = Rows()[e.pos];
        EXPECT_STREQ(r.id, e.id);
        EXPECT_EQ(r.on_surface, e.on_surface);
        EXPECT_EQ(r.free_placement, e.free_placement);
        // The float checks allow four units in the last place, about 0.000001 at 2.3, so a change
        // in the last written digit still fails.
        EXPECT_FLOAT_EQ(r.width, e.width);
        // Height has no column of its own because the rows are square; it is held to the expected
        // width.
        EXPECT_FLOAT_EQ(r.height, e.width);
        EXPECT_FLOAT_EQ(r.pivot_x, e.pivot_x);
        EXPECT_FLOAT_EQ(r.pivot_y, e.pivot_y);
        EXPECT_FLOAT_EQ(r.placement_radius, e.radius);
        EXPECT_EQ(r.common, e.common);
        EXPECT_EQ(r.size_class, e.size_class);
        EXPECT_FLOAT_EQ(r.base_size, e.base);
        EXPECT_FLOAT_EQ(r.size_variation, e.variation);
        EXPECT_FLOAT_EQ(r.min_size, e.min);
        EXPECT_FLOAT_EQ(r.max_size, e.max);
        EXPECT_EQ(r.can_be_giant, e.giant);
        EXPECT_EQ(r.dry_only, e.dry);
        EXPECT_EQ(r.pick_weight, e.weight);
        EXPECT_EQ(r.density_classes, e.density);
        EXPECT_FLOAT_EQ(r.giant_min_size, e.giant_min);
        EXPECT_FLOAT_EQ(r.giant_max_size, e.giant_max);
    }
}

TEST(DecorationCatalogue, CategoriesOccupyTheirStretchesWithTheirFlagCounts) {
    // first and last are both inclusive, and the stretches join without a gap from 0 to 395.
    // wilderness_flowers comes twice: 24 species at 210 to 233, then 72 colour variants, three per
    // species, at the end.
    struct Stretch {
        const char* category;
        size_t first, last;
        int on_surface, free_placement, common;
    };
    const Stretch stretches[] = {
        {"caves_cave_rocks", 0, 15, 0, 5, 16},
        {"forts_fort_decorations", 16, 31, 0, 4, 0},
        {"town_castle_clutter", 32, 50, 15, 2, 0},
        {"town_exterior", 51, 69, 0, 0, 14},
        {"town_exterior_farmland", 70, 88, 5, 0, 14},
        {"town_fighters_guild_clutter", 89, 101, 5, 0, 0},
        {"town_inn_clutter", 102, 117, 14, 0, 16},
        {"town_interior_clutter", 118, 134, 10, 0, 17},
        {"town_mages_guild_clutter", 135, 148, 12, 0, 0},
        {"town_shop_clutter", 149, 170, 15, 0, 15},
        {"town_temple_clutter", 171, 185, 10, 0, 0},
        {"wilderness_bushes", 186, 209, 0, 0, 19},
        {"wilderness_flowers", 210, 233, 0, 0, 0},
        {"wilderness_grass", 234, 257, 0, 0, 19},
        {"wilderness_rocks", 258, 287, 0, 0, 19},
        {"wilderness_trees", 288, 323, 0, 0, 23},
        {"wilderness_flowers", 324, 395, 0, 0, 0},
    };
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.category);
        int on_surface = 0, free_placement = 0, common = 0;
        for (size_t i = s.first; i <= s.last; ++i) {
            EXPECT_STREQ(Rows()[i].category, s.category) << i;
            // A bool adds 0 or 1, so each sum is the number of rows with the flag set. This
            // catches a single flipped flag in rows that the measured table does not list.
            on_surface += Rows()[i].on_surface;
            free_placement += Rows()[i].free_placement;
            common += Rows()[i].common;
        }
        EXPECT_EQ(on_surface, s.on_surface);
        EXPECT_EQ(free_placement, s.free_placement);
        EXPECT_EQ(common, s.common);
    }
}

TEST(DecorationCatalogue, IdsAndPathsAreUniqueAndFollowTheNamingRules) {
    std::set<std::string_view> ids, paths;
    for (const DecorationAsset& r : Rows()) {
        SCOPED_TRACE(r.id);
        // insert returns false in second when the key is already present, which is how a duplicate
        // shows.
        EXPECT_TRUE(ids.insert(r.id).second);
        EXPECT_TRUE(paths.insert(r.texture_path).second);
        const std::string_view id = r.id;
        const std::string_view path = r.texture_path;
        ASSERT_TRUE(StartsWith(id, "decor/"));
        // The size word must stand between underscores in the id, so a word that merely contains
        // "big" does not count. The folder and the size class below are derived from it, hence the
        // ASSERT that one was found.
        std::string size_word;
        for (const char* word : {"big", "medium", "small"}) {
            if (id.find(std::string("_") + word + "_") != std::string_view::npos) size_word = word;
        }
        ASSERT_FALSE(size_word.empty());
        EXPECT_TRUE(StartsWith(path, "decorations/" + size_word + "/"));
        EXPECT_TRUE(path.ends_with(".png"));
        // The hm_gb_ rows name their files differently: decor/hm_gb_grass_dry_edge_sweep_small_12
        // is stored as grass_tuft_dry_edge_sweep_small_gb12.png. For them the path is held only to
        // the size folder and the extension.
        if (!StartsWith(id, "decor/hm_gb_")) {
            // Other rows name their file after the id, below the category's folder.
            const std::string_view category = r.category;
            // Just the first underscore becomes a folder break, so town_castle_clutter turns into
            // town/castle_clutter.
            const size_t split = category.find('_');
            const std::string folder =
                category == "caves_cave_rocks" ? "caves/cave_rocks"
                : category == "forts_fort_decorations"
                    ? "forts/fort_decorations"
                    : std::string(category.substr(0, split)) + "/" + std::string(category.substr(split + 1));
            // substr(6) drops "decor/". The barrel stand at row 55 must therefore give
            // decorations/big/town/exterior/town_exterior_big_street_barrel_stand_01.png.
            EXPECT_EQ(path, "decorations/" + size_word + "/" + folder + "/" + std::string(id.substr(6)) + ".png");
            EXPECT_TRUE(StartsWith(id.substr(6), category));
        }
        // Outside the wilderness the class is 0 even though the id carries a size word; there the
        // word decides only the folder.
        const int expected_size_class =
            StartsWith(r.category, "wilderness_") ? (size_word == "small" ? 1 : size_word == "medium" ? 2 : 3) : 0;
        EXPECT_EQ(r.size_class, expected_size_class);
        EXPECT_EQ(r.width, r.height);
    }
}

TEST(DecorationCatalogue, WildernessRowsFollowTheSizeRules) {
    int giants = 0, short_giant_range = 0, dry = 0;
    for (size_t i = 186; i < Rows().size(); ++i) {
        const DecorationAsset& r = Rows()[i];
        SCOPED_TRACE(r.id);
        EXPECT_FALSE(r.on_surface || r.free_placement);
        // A wilderness row is common exactly when its pick weight is 8, so the two columns have to
        // change together.
        EXPECT_EQ(r.common, r.pick_weight == 8);
        EXPECT_FLOAT_EQ(r.size_variation, 0.2f);
        // The limits follow from the base size: 0.26 gives 0.208 to 0.312. The tolerance scales
        // with the base, so an 11.5 tree and a 0.14 flower are held to the same relative accuracy.
        EXPECT_NEAR(r.max_size, 1.2f * r.base_size, 1e-5f * r.base_size);
        // This tree has a raised lower limit, 7.5 instead of 0.8 * 9 = 7.2; its upper limit of
        // 10.8 keeps to the rule.
        if (std::string_view(r.id) != "decor/wilderness_trees_big_lightning_split_dead_tree_01") {
            EXPECT_NEAR(r.min_size, 0.8f * r.base_size, 1e-5f * r.base_size);
        }
        giants += r.can_be_giant;
        // A float holds 18 exactly, so == is reliable. Row 316 is the one that accounts for the
        // count of 1.
        short_giant_range += r.giant_max_size == 18.0f;
        // Colour variants repeat their species' columns, so the count stops at 324 to take a dry
        // species once.
        dry += r.dry_only && i < 324;
        if (r.can_be_giant) {
            EXPECT_TRUE(std::string_view(r.id).starts_with("decor/wilderness_trees_big_"));
        }
    }
    EXPECT_EQ(giants, 3);
    EXPECT_EQ(short_giant_range, 1);
    EXPECT_EQ(dry, 10);
    for (size_t i = 0; i < 186; ++i) {
        const DecorationAsset& r = Rows()[i];
        EXPECT_EQ(r.size_class, 0);
        // Rows of size class 0 keep scale 1 even with giants allowed. The measured ones have a
        // base size of 0, so there is nothing to divide a rolled size by.
        EXPECT_FLOAT_EQ(r.RollScale(0x1234, true), 1.0f);
        // Among these rows both placement flags are set at 42 alone; a second such row fails, and
        // so does losing this one.
        EXPECT_EQ(r.on_surface && r.free_placement, i == 42) << r.id;
    }
    EXPECT_STREQ(Rows()[42].id, "decor/town_castle_clutter_medium_velvet_cushion_stack_01");
}

TEST(DecorationCatalogue, ColourVariantsCopyTheirSpecies) {
    const char* natural_suffixes[] = {"_red", "_blue"};
    for (size_t i = 324; i < 396; ++i) {
        const DecorationAsset& variant = Rows()[i];
        // Variants come in threes, in species order: rows 324 to 326 belong to row 210. For row
        // 395, 71 / 3 = 23 leads to row 233, and 71 % 3 = 2 makes it the third colour.
        const DecorationAsset& species = Rows()[210 + (i - 324) / 3];
        const std::string_view id = variant.id;
        SCOPED_TRACE(id);
        // The ASSERT protects the substr below, which cuts off the species id and would throw if
        // the variant's id were shorter.
        ASSERT_TRUE(id.starts_with(species.id));
        const std::string_view colour = id.substr(std::string_view(species.id).size());
        if ((i - 324) % 3 < 2) {
            EXPECT_EQ(colour, natural_suffixes[(i - 324) % 3]);
        } else {
            // The third colour depends on the species, so both names pass here; the flower
            // catalogue tests count them as 15 ivory and 9 gold.
            EXPECT_TRUE(colour == "_ivory" || colour == "_gold");
        }
        // An edit to a species row has to reach its three variants too, or this comparison fails.
        EXPECT_EQ(Columns(variant), Columns(species));
    }
}

}  // namespace
}  // namespace vantrel
