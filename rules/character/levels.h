#pragma once

#include <cstdint>

namespace vantrel {

// The character level follows from earned growth (attribute points gained
// in play), not from experience: the step from level n to n + 1 costs
// round(3 x (n - 1)^1.2 + 5) points. CharacterProfile::Level applies it.
int32_t LevelForEarnedGrowth(uint32_t earnedGrowth);

// The highest rank of ranked loot offered at `level`: 1 below level 3, then
// one more every two levels up to 5 from level 9.
int32_t MaxLootRankForLevel(int32_t level);

// Gold for one trained level from skill level `level`: clamp(level, 1, 100) x 2 + 5.
int32_t TrainingCost(int32_t level);

// The highest level the town training service teaches.
inline constexpr int32_t kTownTrainerMaximum = 40;

}  // namespace vantrel
