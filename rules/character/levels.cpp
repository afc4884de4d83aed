/*
 * Computes levels, loot ranks, training prices and creation budgets from numbers already in the
 * profile; nothing here changes state.
 */
#include "rules/character/levels.h"

#include <algorithm>
#include <cmath>

#include "rules/character/character_profile.h"

namespace vantrel {

int32_t LevelForEarnedGrowth(uint32_t earnedGrowth) {
    uint32_t g = earnedGrowth;
    int32_t level = 1;
    for (;;) {
        const double k = level - 1;
        // The first steps cost 5, 8 and 12. Growth of 20 pays 5 and 8, leaving 7, which is below
        // 12, so the level is 3.
        const auto cost = static_cast<uint32_t>(std::round(3.0 * std::pow(k, 1.2) + 5.0));
        if (g < cost) return level;
        g -= cost;
        ++level;
    }
}

int32_t CharacterProfile::Level() const { return LevelForEarnedGrowth(static_cast<uint32_t>(earnedGrowth)); }

int32_t MaxLootRankForLevel(int32_t level) {
    if (level < 3) return 1;
    if (level >= 9) return 5;
    // Integer division pairs the levels: 5 and 6 both give 3.
    return (level - 1) / 2 + 1;
}

int32_t TrainingCost(int32_t level) { return std::clamp(level, 1, 100) * 2 + 5; }

int64_t CharacterProfile::UnspentAttributePoints() const {
    int64_t points = 20;
    // A value below 10 returns points, so 8 adds 2.
    for (int32_t value : attributes) points += 10 - int64_t{value};
    return points;
}

int64_t CharacterProfile::UnspentSkillPoints() const {
    int64_t points = 20;
    for (const auto& [id, skill] : skills) points += 5 - int64_t{skill.level};
    return points;
}

}  // namespace vantrel
