/*
 * Checks the flora pick lists, the lookup by id, the seeded choice of a variant and the roll for
 * its size. Layer 0 holds flowers and grass, 1 rocks, 2 bushes and 3 trees; a layer and a seed
 * give a position, and the pick list turns that position into a catalogue row. Several tests
 * repeat the hash rolls themselves, XORing the seed with a tag for each decision, and compare the
 * outcome. Changing a tag, a threshold or the row order therefore changes what a seed yields and
 * shows up here.
 */
#include "content/catalogue/decoration_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "core/math/hash.h"

namespace vantrel {
namespace {

// Lets a null row fail as a text mismatch instead of a crash.
std::string_view Id(const DecorationAsset* row) { return row ? row->id : "(null)"; }

// A spread of seeds, as the flora placement hands out.
uint64_t Seed(uint64_t i) { return HashMix64(i * 0x9E3779B97F4A7C15ull + 17); }

TEST(FloraPickLists, SizesAndNamedEntries) {
    // The 120 are 24 flower species, 24 grasses and 72 colour variants.
    EXPECT_EQ(FloraPickListSize(0), 120u);
    EXPECT_EQ(FloraPickListSize(1), 20u);
    EXPECT_EQ(FloraPickListSize(2), 24u);
    EXPECT_EQ(FloraPickListSize(3), 24u);
    EXPECT_EQ(Id(FloraPickListEntry(0, 0)), "decor/wilderness_flowers_small_closed_woodland_bud_01");
    EXPECT_EQ(Id(FloraPickListEntry(0, 24)), "decor/hm_gb_grass_dry_edge_sweep_small_12");
    EXPECT_EQ(Id(FloraPickListEntry(0, 48)), "decor/wilderness_flowers_small_closed_woodland_bud_01_red");
    EXPECT_EQ(Id(FloraPickListEntry(1, 0)), "decor/wilderness_rocks_medium_angular_fractured_nodule_01");
    EXPECT_EQ(Id(FloraPickListEntry(1, 10)), "decor/wilderness_rocks_big_broad_weathered_hulk_01");
    EXPECT_EQ(Id(FloraPickListEntry(2, 0)), "decor/hm_gb_bush_dusty_open_scrub_small_04");
    EXPECT_EQ(Id(FloraPickListEntry(3, 0)), "decor/wilderness_trees_medium_bare_young_conifer_01");
    EXPECT_EQ(Id(FloraPickListEntry(3, 12)), "decor/wilderness_trees_big_crooked_old_pine_01");
    // A position past the end, such as 20 in a list of 20, gives null, while an unknown layer
    // throws.
    EXPECT_EQ(FloraPickListEntry(1, 20), nullptr);
    EXPECT_EQ(FloraPickListEntry(0, 0xFFFFFFFFu), nullptr);
    EXPECT_THROW(FloraPickListEntry(4, 0), std::out_of_range);
    EXPECT_THROW(FloraPickListSize(4), std::out_of_range);
    EXPECT_THROW(ChooseFloraVariant(4, 1, 0.3f, false), std::out_of_range);
}

TEST(FloraPickLists, ListsKeepTableOrderBySize) {
    // Small rocks are not in the list: entry 0 is catalogue row 268, ten rows after the rocks
    // begin at 258. Trees likewise start at row 300, with the medium ones in positions 0 to 11.
    for (uint32_t i = 0; i < 20; ++i) EXPECT_EQ(FloraPickListEntry(1, i)->size_class, i < 10 ? 2 : 3);
    for (uint32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(FloraPickListEntry(2, i)->size_class, i < 4 ? 1 : i < 12 ? 2 : 3);
        EXPECT_EQ(FloraPickListEntry(3, i)->size_class, i < 12 ? 2 : 3);
        EXPECT_STREQ(FloraPickListEntry(2, i)->category, "wilderness_bushes");
        EXPECT_STREQ(FloraPickListEntry(3, i)->category, "wilderness_trees");
    }
    for (uint32_t i = 0; i < 120; ++i) {
        EXPECT_STREQ(FloraPickListEntry(0, i)->category,
                     i >= 24 && i < 48 ? "wilderness_grass" : "wilderness_flowers");
    }
}

TEST(FindDecorationAsset, FindsExactIdsOnly) {
    const DecorationAsset* found = FindDecorationAsset("decor/hm_gb_bush_leafy_scalloped_small_01");
    ASSERT_NE(found, nullptr);
    // Comparing addresses shows that the lookup returns the row inside the table and not a copy.
    EXPECT_EQ(found, &DecorationCatalogue()[187]);
    EXPECT_EQ(FindDecorationAsset("decor/hm_gb_bush_leafy_scalloped_small_01 "), nullptr);
    EXPECT_EQ(FindDecorationAsset("DECOR/hm_gb_bush_leafy_scalloped_small_01"), nullptr);
    EXPECT_EQ(FindDecorationAsset(""), nullptr);
    for (const DecorationAsset& row : DecorationCatalogue()) EXPECT_EQ(FindDecorationAsset(row.id), &row);
}

TEST(ChooseFloraVariant, DensePlacesShowOnlyDenseRowsAndNoFlowers) {
    for (uint64_t i = 0; i < 2000; ++i) {
        const uint64_t s = Seed(i);
        // Rocks, layer 1, are left out because their choice does not depend on density.
        for (uint64_t layer : {0, 2, 3}) {
            const DecorationAsset* row = FloraPickListEntry(layer, ChooseFloraVariant(layer, s, 0.6f, false));
            // A density of 0.6 requires the bit with value 1. The measured dry rows carry 6,
            // binary 110, and so lack it.
            EXPECT_NE(row->density_classes & 1, 0) << row->id;
            EXPECT_FALSE(row->dry_only) << row->id;
            if (layer == 0) {
                EXPECT_STREQ(row->category, "wilderness_grass");
            }
            if (layer == 3) {
                // Young trees are the medium ones; the young roll has its own tag.
                const bool young = HashUnitFloat(s ^ TagValue("YOUNG")) < 0.2f;
                EXPECT_EQ(row->size_class, young ? 2 : 3) << row->id;
            }
        }
    }
}

TEST(ChooseFloraVariant, SparsePlacesAdmitDryRowsOnlyAfterTheDryRoll) {
    int dry_chosen = 0;
    for (uint64_t i = 0; i < 4000; ++i) {
        const uint64_t s = Seed(i);
        // The rule is checked one way: a dry row needs a roll below 0.18, but such a roll need not
        // produce a dry row.
        const bool dry = HashUnitFloat(s ^ TagValue("DRY")) < 0.18f;
        for (uint64_t layer : {0, 2}) {
            const DecorationAsset* row = FloraPickListEntry(layer, ChooseFloraVariant(layer, s, 0.05f, false));
            // A density of 0.05 requires the bit with value 4, where 0.6 required the one with
            // value 1.
            EXPECT_NE(row->density_classes & 4, 0) << row->id;
            if (row->dry_only) {
                EXPECT_TRUE(dry) << row->id;
                ++dry_chosen;
            }
        }
        // Above the dry threshold nothing dry is ever eligible.
        const DecorationAsset* bush = FloraPickListEntry(2, ChooseFloraVariant(2, s, 0.12f, false));
        EXPECT_FALSE(bush->dry_only);
    }
    // Without this count the dry check above could pass by not meeting a single dry row.
    EXPECT_GT(dry_chosen, 0);
}

TEST(ChooseFloraVariant, FlowersFollowTheirOwnRoll) {
    int flowers = 0;
    for (uint64_t i = 0; i < 3000; ++i) {
        const uint64_t s = Seed(i);
        const float roll = HashUnitFloat(s ^ TagValue("FLOWER"));
        const auto is_flower = [](uint32_t pos) {
            return std::string_view(FloraPickListEntry(0, pos)->category) == "wilderness_flowers";
        };
        // Settlement ground raises the flower share from 8 to 12 percent. Both calls use the same
        // roll, so 0.1 gives grass in the first and a flower in the second.
        EXPECT_EQ(is_flower(ChooseFloraVariant(0, s, 0.3f, false)), roll < 0.08f);
        EXPECT_EQ(is_flower(ChooseFloraVariant(0, s, 0.3f, true)), roll < 0.12f);
        flowers += roll < 0.08f;
    }
    EXPECT_GT(flowers, 0);
}

TEST(ChooseFloraVariant, SettlementGroundTakesYoungTreesAndNoDryRows) {
    for (uint64_t i = 0; i < 2000; ++i) {
        const uint64_t s = Seed(i);
        for (float density : {0.0f, 0.05f, 0.3f, 0.9f}) {
            // Positions below 12 are the medium trees, so the split by the young roll does not
            // apply on settlement ground.
            EXPECT_LT(ChooseFloraVariant(3, s, density, true), 12u);
            const DecorationAsset* grass = FloraPickListEntry(0, ChooseFloraVariant(0, s, density, true));
            EXPECT_FALSE(grass->dry_only);
            // A bit with value 2 or 4 must be set at all four densities, even 0.9; a row with the
            // dense bit alone would fail.
            EXPECT_NE(grass->density_classes & 6, 0);
        }
    }
}

TEST(ChooseFloraVariant, RocksFollowTheirWeightsWhateverTheDensity) {
    // Nine common medium rocks weigh 8; the lichen wedge and ten big rocks 2: 94.
    std::array<int, 20> counts{};
    const int draws = 9400;
    for (int i = 0; i < draws; ++i) {
        const uint64_t s = Seed(static_cast<uint64_t>(i));
        const uint32_t pos = ChooseFloraVariant(1, s, 0.6f, false);
        ASSERT_LT(pos, 20u);
        // Density and ground must not enter the rock choice at all, so the calls have to agree
        // seed by seed and not just on average.
        EXPECT_EQ(pos, ChooseFloraVariant(1, s, 0.01f, false));
        EXPECT_EQ(pos, ChooseFloraVariant(1, s, 0.3f, true));
        ++counts[pos];
        // The walk over cumulative weights, keyed by the variant tag.
        uint64_t r = HashMix64(s ^ TagValue("VARIANTU")) % 94;
        uint32_t expected = 0;
        while (r >= static_cast<uint64_t>(FloraPickListEntry(1, expected)->pick_weight)) {
            r -= static_cast<uint64_t>(FloraPickListEntry(1, expected)->pick_weight);
            ++expected;
        }
        EXPECT_EQ(pos, expected);
    }
    for (uint32_t pos = 0; pos < 20; ++pos) {
        const int weight = FloraPickListEntry(1, pos)->pick_weight;
        EXPECT_EQ(weight, pos == 5 || pos >= 10 ? 2 : 8) << pos;
        // The 9400 draws make 800 expected hits for weight 8 and 200 for weight 2; 35 percent
        // allows 280 and 70 either way.
        EXPECT_NEAR(counts[pos], draws * weight / 94.0, draws * weight / 94.0 * 0.35) << pos;
    }
}

TEST(RollScale, StaysInRangeUnlessAGiantRollHits) {
    const DecorationAsset& fir = DecorationCatalogue()[313];  // base 11.5, can be giant
    const DecorationAsset& dead = DecorationCatalogue()[318];  // min 7.5 over base 9
    int giants = 0;
    for (uint64_t i = 0; i < 4000; ++i) {
        const uint64_t s = Seed(i);
        for (const DecorationAsset& row : DecorationCatalogue()) {
            // Class 0 rows have no size range to test, and using one seed in four holds the work
            // to 1000 seeds for the 210 wilderness rows.
            if (row.size_class == 0 || i % 4 != 0) continue;
            const float scale = row.RollScale(s, false);
            // Multiplying by the base turns the scale back into a size; the factors next to 1
            // absorb float rounding at the limits.
            EXPECT_GE(scale * row.base_size, row.min_size * 0.99999f) << row.id;
            EXPECT_LE(scale * row.base_size, row.max_size * 1.00001f) << row.id;
            if (!row.can_be_giant) {
                EXPECT_EQ(scale, row.RollScale(s, true)) << row.id;
            }
        }
        const float r = HashUnitFloat(s ^ TagValue("SCALE"));
        // r = 0 gives 9.2, r = 0.5 gives the base 11.5, and r near 1 approaches 13.8.
        const float size = std::clamp(11.5f * (1.0f + 0.2f * (2.0f * r - 1.0f)), 9.2f, 13.8f);
        EXPECT_FLOAT_EQ(fir.RollScale(s, false), size / 11.5f);
        // A plain 20 percent below the base would allow 7.2 / 9 = 0.8; the raised minimum cuts the
        // scale off at about 0.833.
        EXPECT_GE(dead.RollScale(s, false), 7.5f / 9.0f);

        const float scale = fir.RollScale(s, true);
        const bool giant = HashUnitFloat(s ^ TagValue("GIANT")) < 0.02f;
        if (giant) {
            ++giants;
            const float t = HashUnitFloat(s ^ TagValue("GIANT2"));
            // Squaring t crowds giants towards the small end: t = 0.5 gives 16.25 and not the
            // midpoint 17.5. With t below 1 the size stays below 20.
            EXPECT_FLOAT_EQ(scale, (5.0f * t * t + 15.0f) / 11.5f);
            EXPECT_GE(scale, 15.0f / 11.5f);
            EXPECT_LT(scale, 20.0f / 11.5f);
        } else {
            EXPECT_EQ(scale, fir.RollScale(s, false));
        }
    }
    // 4000 rolls at 2 percent make about 80 hits, and the limits leave 40 on either side.
    EXPECT_GT(giants, 40);
    EXPECT_LT(giants, 120);
}

TEST(DecorationLookups, ConcurrentFirstCallsSeeOneTable) {
    std::vector<std::thread> threads;
    std::array<const DecorationAsset*, 8> found{};
    std::array<uint32_t, 8> chosen{};
    for (size_t t = 0; t < found.size(); ++t) {
        // t is copied because the loop goes on changing it while the threads run. A thread writes
        // only its own slot, and the slots are read after the joins, so the arrays need no lock.
        threads.emplace_back([&, t] {
            chosen[t] = ChooseFloraVariant(3, 99, 0.3f, false);
            found[t] = FindDecorationAsset("decor/wilderness_trees_big_scarred_broad_fir_01");
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (size_t t = 0; t < found.size(); ++t) {
        EXPECT_EQ(found[t], &DecorationCatalogue()[321]);
        EXPECT_EQ(chosen[t], chosen[0]);
    }
}

}  // namespace
}  // namespace vantrel
