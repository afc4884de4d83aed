#include "rules/character/player_vitals.h"

#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_registry.h"

namespace vantrel {
namespace {

// Points per second of an attribute-driven rate: 1 at 10, 3% per point
// either way, never below 0.1.
double AttributeRate(int32_t attribute) {
    return std::max(0.1, 1.0 + 0.03 * (static_cast<double>(attribute) - 10.0));
}

void Refill(double& acc, int32_t& current, int32_t cap, double rate, double dt) {
    if (current >= cap) {
        acc = 0.0;
        return;
    }
    acc = std::min(acc + rate * dt, static_cast<double>(cap) - static_cast<double>(current));
    // The epsilon keeps sums of small steps that land on a whole point from
    // falling just short of it.
    const double gain = std::floor(acc + 0.0000001);
    current = static_cast<int32_t>(std::min(static_cast<double>(current) + gain, static_cast<double>(cap)));
    acc = current >= cap ? 0.0 : std::max(0.0, acc - gain);
}

}  // namespace

void RegenerateVitals(VitalsAccumulators& acc, PlayerVitals& vitals, float dt, bool fatigueOn, int32_t willpower,
                      float fatigueFactor, int32_t speed, int32_t healthCap) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    if (vitals.health > 0) {
        const int32_t cap = healthCap < 0 ? vitals.maxHealth : healthCap;
        Refill(acc.health, vitals.health, cap, AttributeRate(vitals.strength), dt);
    } else {
        acc.health = 0.0;
    }
    Refill(acc.mana, vitals.mana, vitals.maxMana, 2.0 * AttributeRate(willpower), dt);
    if (fatigueOn) {
        Refill(acc.fatigue, vitals.fatigue, vitals.maxFatigue,
               static_cast<double>(fatigueFactor) * 4.0 * AttributeRate(speed), dt);
    } else {
        acc.fatigue = 0.0;
    }
}

}  // namespace vantrel
