#pragma once

#include <cstdint>

#include "rules/character/skills.h"  // SkillEfficiencyFactor, which the vitals callers use

namespace vantrel {

// The player's three pools with their maxima and the effective attributes
// they were last computed from. Current values never exceed their maxima
// after a recomputation; the player is dead while health is 0 or less.
struct PlayerVitals {
    int32_t health = 100;
    int32_t maxHealth = 100;
    int32_t strength = 10;   // effective, with the sign power's bonus while it runs
    int32_t endurance = 10;  // likewise
    int32_t agility = 10;    // effective, without any bonus
    int32_t mana = 100;
    int32_t maxMana = 100;
    int32_t fatigue = 100;
    int32_t maxFatigue = 100;

    friend bool operator==(const PlayerVitals&, const PlayerVitals&) = default;
};

// The fraction of a point each pool has gained but not yet received. Kept by
// the session between steps; not saved.
struct VitalsAccumulators {
    double mana = 0.0;
    double fatigue = 0.0;
    double health = 0.0;
};

// Refills the pools over dt seconds. Health (only while alive) at
// max(0.1, 1 + 0.03 (Strength - 10)) points per second up to `healthCap`
// (the maximum health when negative); mana at twice that rate with
// Willpower; fatigue, only when `fatigueOn`, at fatigueFactor x 4 x the rate
// with Speed. Whole points are added and the rest carried in `acc`; a pool
// never passes its cap. Nothing for a dt that is not finite and positive.
void RegenerateVitals(VitalsAccumulators& acc, PlayerVitals& vitals, float dt, bool fatigueOn, int32_t willpower,
                      float fatigueFactor, int32_t speed, int32_t healthCap);

}  // namespace vantrel
