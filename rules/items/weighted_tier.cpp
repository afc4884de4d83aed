/*
 * Turns a hash value into a loot rank by walking weighted bands from the lowest rank up.
 */
#include "rules/items/weighted_tier.h"

#include <algorithm>

#include "core/math/hash.h"
#include "rules/character/levels.h"

namespace vantrel {

namespace {
constexpr uint64_t kTagTier = 0x54494552;  // "TIER"
}

int32_t RollWeightedTier(uint64_t value, int32_t level) {
    const uint64_t n = static_cast<uint64_t>(std::max(MaxLootRankForLevel(level), 1));
    // The weights sum to n * n + 2 * n: with n = 3 that is 15, and h = 9 loses 3, then 5, and
    // stops at rank 3.
    uint64_t h = HashMix64(value ^ kTagTier) % (n * n + 2 * n);
    uint64_t j = 1;
    while (h >= 2 * j + 1) {
        h -= 2 * j + 1;
        ++j;
    }
    return static_cast<int32_t>(j);
}

}  // namespace vantrel
