/*
 * Keeps the player's vitals in step with the character profile and the active sign power.
 * RecomputeDerivedStats is the shared step: practice calls it after a gain, and applying a whole
 * profile calls it before filling the pools.
 */
#include <algorithm>
#include <stdexcept>

#include "core/tuning/tuning_registry.h"
#include "rules/character/character_validation.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr size_t kStrength = 0;
constexpr size_t kEndurance = 1;
constexpr size_t kAgility = 2;
constexpr size_t kIntelligence = 4;

}  // namespace

void GameSession::RecomputeDerivedStats() {
    const DerivedStats derived = ComputePlayerDerivedStats();
    const int32_t bonus = signPower.Running() ? signPower.bonusPoints : 0;
    vitals.strength = profile.EffectiveAttribute(kStrength, bonus);
    vitals.endurance = profile.EffectiveAttribute(kEndurance, bonus);
    vitals.agility = profile.EffectiveAttribute(kAgility, 0);
    vitals.maxHealth = derived.maxHealth;
    // Current values are only lowered to a new maximum, never raised, so a higher maximum does not
    // heal.
    vitals.health = std::min(vitals.health, vitals.maxHealth);
    vitals.maxMana = profile.EffectiveAttribute(kIntelligence, 0) * 10;
    vitals.mana = std::min(vitals.mana, vitals.maxMana);
    // Uses the agility set above: 50 gives (50 + 10) * 5 = 300.
    vitals.maxFatigue = (vitals.agility + 10) * 5;
    vitals.fatigue = std::min(vitals.fatigue, vitals.maxFatigue);
    economy.carryCapacity = derived.carryingCapacity;
}

int32_t GameSession::HealingCap() const {
    // Five health for each bonus point is taken off while the power runs, so healing can stop
    // below maxHealth.
    const int32_t raise = signPower.Running() ? 5 * signPower.bonusPoints : 0;
    return vitals.maxHealth + signPower.temporaryHealth - raise;
}

bool GameSession::PracticeSkill(SkillId skill, float amount, bool growAttribute) {
    if (vitals.health <= 0) return false;
    const float rate = GameplayTuning(tuning_keys::kPracticeRate);
    const bool practised = profile.AddSkillPractice(skill, amount * rate, growAttribute);
    if (practised) RecomputeDerivedStats();
    return practised;
}

void GameSession::ApplyCharacterProfile(const CharacterProfile& character) {
    std::string error;
    if (!ValidateCharacterProfile(character, error, true)) throw std::invalid_argument(error);
    profile = character;
    // Cleared before the recompute, so that no bonus from the previous character's power enters
    // the new maximums.
    signPower = SignsRecord();
    RecomputeDerivedStats();
    vitals.health = vitals.maxHealth;
    vitals.mana = vitals.maxMana;
    vitals.fatigue = vitals.maxFatigue;
    SyncPlayerPowerHook();
}

}  // namespace vantrel
