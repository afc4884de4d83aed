/*
 * Derives ranked weapons and armour from base items and picks their ids from seeds.
 * AddRankedVariants copies each base definition, scales it by the rank table and puts it into the
 * registry's map, so the bases must be defined before it runs and the registry not yet frozen. The
 * two roll functions build ids only and never look at the registry; they share the family table
 * and id format with the definitions, which keeps both sides in step.
 */
#include "rules/items/ranked_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "core/math/hash.h"
#include "rules/items/item_registry.h"
#include "rules/items/weighted_tier.h"

namespace vantrel {
namespace {

// The order matters: both rolls pick a family by index, so moving a row changes what a given seed
// yields.
constexpr std::array<RankedWeaponFamily, kWeaponFamilyCount> kWeaponFamilies = {{
    {"bow", "bow", "Bow"},
    {"dagger", "dagger", "Dagger"},
    {"iron_sword", "sword", "Sword"},
    {"mace", "mace", "Mace"},
    {"axe", "axe", "Axe"},
    {"greatsword", "greatsword", "Two-Handed Sword"},
    {"greatmace", "greatmace", "Two-Handed Mace"},
    {"greataxe", "greataxe", "Two-Handed Axe"},
}};

struct RankRow {
    float multiplier;
    const char* material;       // weapons and heavy armour
    const char* lightMaterial;  // light armour
    const char* tint;
};

// Indexed by rank - 1.
constexpr std::array<RankRow, kMaxItemRank> kRanks = {{
    {1.0f, "Iron", "Hide", "original"},
    {1.3f, "Steel", "Leather", "cool"},
    {1.65f, "Bronze", "Hardened Leather", "gold"},
    {2.05f, "Silver", "Reinforced Leather", "gold"},
    {2.5f, "Gold", "Masterwork Leather", "gold"},
}};

// Indexed by element; the empty first entry stands for no element and is not used in names.
constexpr std::array<const char*, 4> kElementNames = {"", "Fire", "Lightning", "Frost"};

// Mixed into the seeds so that loot and merchant stock draw different values from the same seed.
constexpr uint64_t kTagRankLoot = 0x52414E4B4C4F4F54;  // "RANKLOOT"
constexpr uint64_t kTagEqui = 0x45515549;             // "EQUI"

// To the nearest whole number, halves away from zero.
int32_t Rounded(float v) { return static_cast<int32_t>(std::lround(v)); }

// Returns a reference into the map, or throws the caller's message when the base is not defined.
const ItemDefinition& BaseOf(const ItemDefinitionMap& definitions, std::string_view baseId, const std::string& failure) {
    const auto it = definitions.find(std::string(baseId));
    if (it == definitions.end()) throw std::runtime_error(failure);
    return it->second;
}

// Damage, attack and value follow the rank's multiplier, while guard and weight grow by a fixed
// share per rank above 1. At rank 5 guard is 1.6 times and weight 1.2 times the base. The rank
// must be 1 to 5, as it indexes the table unchecked.
ItemDefinition RankedWeapon(const ItemDefinition& base, const RankedWeaponFamily& family, uint32_t rank,
                            uint32_t element) {
    const RankRow& row = kRanks[rank - 1];
    const float m = row.multiplier;
    const float steps = static_cast<float>(rank - 1);

    ItemDefinition d = base;
    d.id = RankedItemId(family.word, rank, element);
    d.rankFamily = family.word;
    d.rank = rank;
    d.name = std::string(row.material) + " " + std::string(family.displayName);
    if (element != kRankElementNone) d.name += std::string(" of ") + kElementNames[element];
    d.description = "Rank " + std::to_string(rank) + " weapon. Family timing is unchanged.";
    if (d.weaponProfile) d.weaponProfile->baseDamage = Rounded(static_cast<float>(base.weaponProfile->baseDamage) * m);
    d.attack = static_cast<uint32_t>(Rounded(static_cast<float>(base.attack) * m));
    d.guard = base.guard * (1.0f + 0.15f * steps);
    d.weight = base.weight * (1.0f + 0.05f * steps);
    // The multiplier counts twice and the fraction is dropped. A base value of 100 at rank 5 gives
    // 100 x 2.5 x 2.5 = 625, and an element adds 80 x 5 for 1025.
    d.value = static_cast<int32_t>(static_cast<float>(base.value) * m * m);
    if (element != kRankElementNone) d.value += static_cast<int32_t>(80 * rank);
    d.tint = row.tint;
    d.enchantmentId = element == kRankElementNone ? std::string() : RankedEnchantmentId(element, rank);
    return d;
}

// Heavy armour first scales its base down: 30 armour counts as 20 and becomes 33 at rank 3. Weight
// gains 1 per rank above 1.
ItemDefinition RankedArmour(const ItemDefinition& base, bool heavy, uint32_t rank) {
    const RankRow& row = kRanks[rank - 1];
    const float m = row.multiplier;
    const float k = heavy ? 0.6666667f : 1.0f;
    const float weightFactor = heavy ? 0.9166667f : 0.75f;
    const float valueFactor = heavy ? 0.5714286f : 1.0f;
    const auto r = static_cast<float>(rank);

    ItemDefinition d = base;
    d.rankFamily = heavy ? "heavy" : "light";
    d.rank = rank;
    d.id = RankedItemId(d.rankFamily, rank, kRankElementNone);
    d.name = std::string(heavy ? row.material : row.lightMaterial) + " Armour";
    d.description = "Rank " + std::to_string(rank) + " plain armour.";
    d.enchantmentId.clear();
    d.armour = static_cast<uint32_t>(Rounded(static_cast<float>(base.armour) * k * m));
    d.weight = base.weight * weightFactor + (r - 1.0f);
    // Uses the square of the rank, not the multiplier: a light base worth 50 gives 50 at rank 1
    // and 450 at rank 3.
    d.value = Rounded(static_cast<float>(base.value) * valueFactor * r * r);
    d.armsStyle = heavy ? "heavy_armor" : "light_armor";
    d.tint = row.tint;
    return d;
}

}  // namespace

// An index of 8 or more throws std::out_of_range.
const RankedWeaponFamily& WeaponFamily(uint32_t index) { return kWeaponFamilies.at(index); }

std::string RankedItemId(std::string_view family, uint32_t rank, uint32_t element) {
    return "rank_" + std::string(family) + "_" + std::to_string(rank) + "_" + std::to_string(element);
}

std::string RankedEnchantmentId(uint32_t element, uint32_t rank) {
    return "rank_" + std::to_string(element) + "_" + std::to_string(rank);
}

// Defines 8 families x 5 ranks x 4 elements = 160 weapons, then 10 armours. Does nothing once the
// registry is frozen. A missing base or an invalid variant throws, and variants added before that
// stay in the map.
void ItemRegistry::AddRankedVariants() {
    if (frozen_) return;
    for (const RankedWeaponFamily& family : kWeaponFamilies) {
        const std::string failure = "Invalid ranked weapon derived from " + std::string(family.baseId);
        for (uint32_t rank = 1; rank <= kMaxItemRank; ++rank) {
            for (uint32_t element = 0; element <= kRankElementFrost; ++element) {
                // Copy: the base's own entry must not move under us.
                const ItemDefinition base = BaseOf(definitions_, family.baseId, failure);
                ItemDefinition variant = RankedWeapon(base, family, rank, element);
                if (!variant.IsValid()) throw std::runtime_error(failure);
                const std::string id = variant.id;
                // Replaces an entry that already has this id, so a second run does not add
                // duplicates.
                definitions_.insert_or_assign(id, std::move(variant));
            }
        }
    }
    for (uint32_t rank = 1; rank <= kMaxItemRank; ++rank) {
        for (bool heavy : {false, true}) {
            const char* baseId = heavy ? "steel_armour" : "leather_armour";
            const ItemDefinition base =
                BaseOf(definitions_, baseId, "Invalid ranked armour: " + RankedItemId(heavy ? "heavy" : "light", rank, 0));
            ItemDefinition variant = RankedArmour(base, heavy, rank);
            if (!variant.IsValid()) throw std::runtime_error("Invalid ranked armour: " + variant.id);
            const std::string id = variant.id;
            definitions_.insert_or_assign(id, std::move(variant));
        }
    }
}

std::string RollRankedLoot(uint64_t seed, uint32_t highestRank) {
    // Ids exist for ranks 1 to 5 only; a caller asking for more gets 5.
    const uint64_t highest = std::min<uint64_t>(highestRank, kMaxItemRank);
    // Must come before the rank draw, which takes a remainder by this number.
    if (highest == 0) return {};
    const uint64_t h = HashMix64(seed ^ kTagRankLoot);
    // Each choice reads the hash from a different bit position, so that family, rank and element
    // do not simply follow this 20% test.
    if (h % 100 >= 20) return {};
    // Ten equal outcomes: 0 to 7 are weapon families, 8 is light armour and 9 heavy. Only weapons
    // can get an element, at 20%.
    const uint64_t familyIndex = (h >> 8) % 10;
    uint64_t element = kRankElementNone;
    if (familyIndex < kWeaponFamilyCount && (h >> 24) % 100 < 20) element = (h >> 32) % 3 + 1;
    const uint64_t rank = (h >> 16) % highest + 1;
    const std::string_view family = familyIndex < kWeaponFamilyCount ? kWeaponFamilies[familyIndex].word
                                    : familyIndex == kWeaponFamilyCount ? std::string_view("light")
                                                                        : std::string_view("heavy");
    return RankedItemId(family, static_cast<uint32_t>(rank), static_cast<uint32_t>(element));
}

std::vector<std::string> RollMerchantRankedStock(uint64_t seed, int32_t level, bool lightArmourOnly) {
    std::vector<std::string> stock;
    stock.reserve(3);
    for (uint64_t slot = 0; slot < 3; ++slot) {
        // Hashing the slot number before mixing in the seed gives each of the three slots its own
        // draw. Nothing removes repeats, so two slots may hold the same id.
        const uint64_t h = HashMix64(HashMix64(slot + kTagEqui) ^ seed);
        const auto rank = static_cast<uint32_t>(RollWeightedTier(h, level));
        std::string_view family;
        uint32_t element = kRankElementNone;
        if (lightArmourOnly) {
            family = "light";
        } else if (slot == 2) {
            family = "heavy";
        } else {
            // The mask covers indices 0 to 7 and so relies on there being exactly eight families.
            family = kWeaponFamilies[h & 7].word;
            if ((h >> 12) % 100 < 20) element = static_cast<uint32_t>((h >> 20) % 3 + 1);
        }
        stock.push_back(RankedItemId(family, rank, element));
    }
    return stock;
}

}  // namespace vantrel
