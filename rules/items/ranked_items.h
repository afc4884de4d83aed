#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// Ranked equipment: every weapon family in ranks 1 to 5, plain or with one of
// three elemental strikes, and light and heavy body armour in ranks 1 to 5.
// Their ids follow one pattern, so loot and merchants can name them without
// a lookup; ItemRegistry::AddRankedVariants defines every id built here.

inline constexpr uint32_t kMaxItemRank = 5;
inline constexpr uint32_t kWeaponFamilyCount = 8;

enum RankElement : uint32_t {
    kRankElementNone = 0,
    kRankElementFire = 1,
    kRankElementLightning = 2,
    kRankElementFrost = 3,
};

struct RankedWeaponFamily {
    std::string_view baseId;
    std::string_view word;         // family word in ranked ids
    std::string_view displayName;  // "Two-Handed Sword"
};

// bow, dagger, sword, mace, axe, greatsword, greatmace, greataxe, in index order.
const RankedWeaponFamily& WeaponFamily(uint32_t index);

// "rank_" + family + "_" + rank + "_" + element: rank_sword_3_3 is the rank 3
// sword of Frost; armour ("light", "heavy") always has element 0.
std::string RankedItemId(std::string_view family, uint32_t rank, uint32_t element);

// The enchantment a ranked weapon with an element carries: "rank_<element>_<rank>".
std::string RankedEnchantmentId(uint32_t element, uint32_t rank);

// A creature's ranked loot, or "" (80% of seeds, or a highest rank of 0).
// Ranks run from 1 to the highest rank, which is capped at 5.
std::string RollRankedLoot(uint64_t seed, uint32_t highestRank);

// Three ranked ids for a merchant: two weapons and a heavy armour, or three
// light armours when `lightArmourOnly`. Ranks follow RollWeightedTier(level).
std::vector<std::string> RollMerchantRankedStock(uint64_t seed, int32_t level, bool lightArmourOnly);

}  // namespace vantrel
