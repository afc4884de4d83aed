#pragma once

#include <cstdint>

namespace vantrel {

// A loot rank from 1 to MaxLootRankForLevel(level), higher ranks more likely:
// rank j weighs 2j + 1. Pure function of its arguments.
//
// Combat's rule, kept beside the rules it builds on so that merchant stock in
// the item layer can use it without depending on the actors layer.
int32_t RollWeightedTier(uint64_t value, int32_t level);

}  // namespace vantrel
