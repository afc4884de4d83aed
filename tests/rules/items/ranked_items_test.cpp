/*
 * Checks the ranked weapons and armour derived from base items, and the rolls that pick them by
 * id. The ladder tests read the shared registry from GameItems() and compare variants with fixed
 * numbers or with their base item. The roll functions return ids rather than items, so their tests
 * look ids up again to prove that they exist. A roll repeats for the same seed and arguments,
 * which lets the statistical checks use fixed seeds and get the same counts on each run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/math/hash.h"
#include "rules/character/levels.h"
#include "rules/items/ranked_items.h"
#include "rules/items/weighted_tier.h"
#include "tests/rules/item_test_support.h"

namespace vantrel {
namespace {

using testing::GameItems;

const ItemDefinition& RankedItem(const std::string& id) {
    const ItemDefinition* d = GameItems().Find(id);
    // Throws instead of returning null, so a missing id fails the test with its name. Base ids
    // such as iron_sword work as well.
    if (d == nullptr) throw std::runtime_error("missing " + id);
    return *d;
}

TEST(RankedItemId, Pattern) {
    EXPECT_EQ(RankedItemId("dagger", 2, 0), "rank_dagger_2_0");
    EXPECT_EQ(RankedItemId("sword", 3, 3), "rank_sword_3_3");
    EXPECT_EQ(RankedEnchantmentId(1, 4), "rank_1_4");
}

TEST(RankedVariants, TheWholeLadderExistsAndIsValid) {
    std::set<std::string> ranked;
    for (const auto& [id, d] : GameItems()) {
        if (d.rank != 0) ranked.insert(id);
    }
    // Eight weapon families with 5 ranks and 4 element choices give 160, and two armour families
    // with 5 plain ranks add 10.
    EXPECT_EQ(ranked.size(), 170u);
    for (uint32_t f = 0; f < kWeaponFamilyCount; ++f) {
        for (uint32_t rank = 1; rank <= 5; ++rank) {
            for (uint32_t element = 0; element <= 3; ++element) {
                const std::string id = RankedItemId(WeaponFamily(f).word, rank, element);
                ASSERT_TRUE(ranked.contains(id)) << id;
                EXPECT_EQ(RankedItem(id).rankFamily, WeaponFamily(f).word);
                EXPECT_EQ(RankedItem(id).enchantmentId, element == 0 ? "" : RankedEnchantmentId(element, rank)) << id;
            }
        }
    }
    for (const char* family : {"light", "heavy"}) {
        for (uint32_t rank = 1; rank <= 5; ++rank) EXPECT_TRUE(ranked.contains(RankedItemId(family, rank, 0)));
    }
}

TEST(RankedVariants, GoldenNumbers) {
    const ItemDefinition& bronze = RankedItem("rank_sword_3_0");
    EXPECT_EQ(bronze.name, "Bronze Sword");
    EXPECT_EQ(bronze.weaponProfile->baseDamage, 25);
    EXPECT_EQ(bronze.attack, 8u);
    EXPECT_FLOAT_EQ(bronze.guard, 5.2f);
    EXPECT_FLOAT_EQ(bronze.weight, 5.5f);
    EXPECT_EQ(bronze.value, 81);
    EXPECT_EQ(bronze.tint, "gold");
    EXPECT_EQ(bronze.description, "Rank 3 weapon. Family timing is unchanged.");
    // Timing stays the base's.
    EXPECT_FLOAT_EQ(bronze.weaponProfile->attackTime, RankedItem("iron_sword").weaponProfile->attackTime);

    const ItemDefinition& frost = RankedItem("rank_sword_3_3");
    EXPECT_EQ(frost.name, "Bronze Sword of Frost");
    // This is 81 for the plain rank 3 sword plus 240 for the element, three times the 80 that an
    // element adds at rank 1.
    EXPECT_EQ(frost.value, 321);
    EXPECT_EQ(frost.enchantmentId, "rank_3_3");

    const ItemDefinition& gold = RankedItem("rank_sword_5_0");
    EXPECT_EQ(gold.weaponProfile->baseDamage, 38);
    EXPECT_EQ(gold.attack, 13u);
    EXPECT_EQ(gold.value, 187);

    EXPECT_EQ(RankedItem("rank_axe_4_1").enchantmentId, "rank_1_4");
    EXPECT_EQ(RankedItem("rank_greataxe_4_2").name, "Silver Two-Handed Axe of Lightning");
    EXPECT_EQ(RankedItem("rank_sword_2_0").name, "Steel Sword");

    const ItemDefinition& leather = RankedItem("rank_light_2_0");
    EXPECT_EQ(leather.name, "Leather Armour");
    EXPECT_EQ(leather.armour, 7u);
    EXPECT_FLOAT_EQ(leather.weight, 7.0f);
    EXPECT_EQ(leather.value, 100);
    EXPECT_EQ(leather.armsStyle, "light_armor");
    EXPECT_EQ(leather.description, "Rank 2 plain armour.");

    const ItemDefinition& heavy = RankedItem("rank_heavy_5_0");
    EXPECT_EQ(heavy.name, "Gold Armour");
    EXPECT_EQ(heavy.armour, 20u);
    EXPECT_FLOAT_EQ(heavy.weight, 15.0f);
    EXPECT_EQ(heavy.value, 1000);
    EXPECT_EQ(heavy.armsStyle, "heavy_armor");
    EXPECT_EQ(RankedItem("rank_light_1_0").name, "Hide Armour");
}

TEST(RankedVariants, RankOneKeepsTheBaseNumbers) {
    for (uint32_t f = 0; f < kWeaponFamilyCount; ++f) {
        const ItemDefinition& base = RankedItem(std::string(WeaponFamily(f).baseId));
        for (uint32_t element = 0; element <= 3; ++element) {
            const ItemDefinition& v = RankedItem(RankedItemId(WeaponFamily(f).word, 1, element));
            // The comparisons are exact, with no tolerance for floats, so rank 1 must not scale by
            // anything that shifts even the last bit.
            EXPECT_EQ(v.weaponProfile, base.weaponProfile) << v.id;
            EXPECT_EQ(v.attack, base.attack) << v.id;
            EXPECT_EQ(v.guard, base.guard) << v.id;
            EXPECT_EQ(v.weight, base.weight) << v.id;
            EXPECT_EQ(v.value, base.value + (element == 0 ? 0 : 80)) << v.id;
            EXPECT_EQ(v.tint, "original") << v.id;
        }
    }
}

TEST(RankedVariants, FrozenRegistryIsLeftAlone) {
    ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    registry.Freeze();
    const size_t before = registry.size();
    // Adding to a frozen registry returns quietly, where parsing text into one reports an error.
    registry.AddRankedVariants();
    EXPECT_EQ(registry.size(), before);
}

TEST(RollRankedLoot, RanksFamiliesAndElementsStayInRange) {
    int ranked = 0;
    std::set<uint32_t> ranksSeen;
    for (uint64_t seed = 0; seed < 4000; ++seed) {
        EXPECT_EQ(RollRankedLoot(seed, 0), "");
        EXPECT_EQ(RollRankedLoot(seed, 3), RollRankedLoot(seed, 3));

        const std::string one = RollRankedLoot(seed, 1);
        if (!one.empty()) {
            ++ranked;
            // The rank is the middle field of the id, so _1_ shows that the limit of 1 was kept.
            EXPECT_NE(one.find("_1_"), std::string::npos) << one;
        }
        // A highest rank above 5 still names an item that exists.
        const std::string high = RollRankedLoot(seed, 9);
        // About four seeds in five give no ranked item, which is a normal result and not a
        // failure.
        if (high.empty()) continue;
        const ItemDefinition* d = GameItems().Find(high);
        ASSERT_NE(d, nullptr) << high;
        ranksSeen.insert(d->rank);
        if (d->rankFamily == "light" || d->rankFamily == "heavy") {
            EXPECT_TRUE(d->enchantmentId.empty()) << high;
        }
    }
    EXPECT_NEAR(ranked, 800, 120);  // one roll in five
    EXPECT_EQ(ranksSeen, (std::set<uint32_t>{1, 2, 3, 4, 5}));
}

TEST(RollRankedLoot, FollowsTheSeedHash) {
    // A seed whose hash gives ranked loot, worked through by hand.
    for (uint64_t seed = 0;; ++seed) {
        // Repeats the roll from one hash, reading each decision from bits further up. A remainder
        // of 20 or more means no loot, so the search moves on to the next seed and ends at the
        // first hit.
        const uint64_t h = HashMix64(seed ^ TagValue("RANKLOOT"));
        if (h % 100 >= 20) continue;
        const uint64_t family = (h >> 8) % 10;
        const char* words[] = {"bow", "dagger", "sword", "mace", "axe", "greatsword", "greatmace", "greataxe",
                               "light", "heavy"};
        // The order of words matters, as indexes 0 to 7 are weapons and 8 and 9 armour, which gets
        // no element. For a weapon, a remainder under 20 gives element 1 to 3, otherwise 0. The
        // rank below adds 1 to a remainder by 4, so 2 becomes rank 3.
        const uint64_t element = family < 8 && (h >> 24) % 100 < 20 ? (h >> 32) % 3 + 1 : 0;
        EXPECT_EQ(RollRankedLoot(seed, 4), RankedItemId(words[family], static_cast<uint32_t>((h >> 16) % 4 + 1),
                                                        static_cast<uint32_t>(element)));
        break;
    }
}

TEST(RollMerchantRankedStock, ShapesOfTheThreeIds) {
    for (uint64_t seed = 0; seed < 300; ++seed) {
        const int32_t level = static_cast<int32_t>(seed % 12);
        const auto light = RollMerchantRankedStock(seed, level, true);
        ASSERT_EQ(light.size(), 3u);
        for (const std::string& id : light) {
            ASSERT_NE(GameItems().Find(id), nullptr) << id;
            EXPECT_EQ(RankedItem(id).rankFamily, "light");
            EXPECT_LE(RankedItem(id).rank, static_cast<uint32_t>(MaxLootRankForLevel(level)));
        }
        const auto mixed = RollMerchantRankedStock(seed, level, false);
        ASSERT_EQ(mixed.size(), 3u);
        EXPECT_EQ(mixed, RollMerchantRankedStock(seed, level, false));
        // In mixed stock the order counts: two weapons first, then heavy armour without an
        // element.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(GameItems().Find(mixed[i]), nullptr) << mixed[i];
            EXPECT_TRUE(RankedItem(mixed[i]).weaponProfile.has_value()) << mixed[i];
        }
        EXPECT_EQ(RankedItem(mixed[2]).rankFamily, "heavy");
        EXPECT_TRUE(mixed[2].ends_with("_0")) << mixed[2];
    }
}

TEST(RollWeightedTier, RanksWeighTwoJPlusOne) {
    // The tag is the ASCII codes of its letters, packed with the first letter highest: 54, 49, 45,
    // 52. The walk below uses the number directly.
    EXPECT_EQ(TagValue("TIER"), 0x54494552u);
    // Below level 3 only rank 1 exists.
    for (uint64_t v = 0; v < 50; ++v) EXPECT_EQ(RollWeightedTier(v, 1), 1);

    // Level 9 and above: ranks 1 to 5 with weights 3, 5, 7, 9, 11 of 35.
    int counts[6] = {};
    // A multiple of 35, so the expected counts are whole: 3000, 5000, 7000, 9000 and 11000.
    const int rolls = 35000;
    for (int v = 0; v < rolls; ++v) {
        const int32_t rank = RollWeightedTier(static_cast<uint64_t>(v), 12);
        ASSERT_GE(rank, 1);
        ASSERT_LE(rank, 5);
        ++counts[rank];
    }
    for (int j = 1; j <= 5; ++j) EXPECT_NEAR(counts[j], (2 * j + 1) * rolls / 35, 250) << j;

    // The walk itself: the residue picks the rank.
    const uint64_t v = 7;
    const uint64_t h = HashMix64(v ^ 0x54494552u) % 35;
    // The bounds are running sums of the weights: 3, 8, 15, 24 and 35. A residue of 10 is past 8
    // and below 15, so it gives rank 3.
    const int32_t expected = h < 3 ? 1 : h < 8 ? 2 : h < 15 ? 3 : h < 24 ? 4 : 5;
    EXPECT_EQ(RollWeightedTier(v, 9), expected);
}

}  // namespace
}  // namespace vantrel
