// The player's movement step: one way of moving per step, then what the
// step derives from the distance covered.
#include <algorithm>
#include <cmath>

#include "actors/creatures/creature_combat.h"
#include "actors/creatures/creature_entity.h"
#include "actors/player/player_entity.h"
#include "core/tuning/tuning_registry.h"
#include "rules/items/item_definition.h"
#include "rules/magic/spell_effects.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr size_t kSpeedAttribute = 3;
constexpr size_t kWillpowerAttribute = 5;
constexpr uint16_t kMoonshadowPower = 2;  // its passive halves the player's noise
constexpr float kMovementMaxStep = 0.05f;
constexpr double kStillDistance = 0.0001;
constexpr double kTeleportDistance = 2.0;  // a step moving further than this was no walk

// Takes the whole points of `drain` from fatigue (not below 0); the rest
// stays in `remainder`.
void DrainFatigue(PlayerVitals& vitals, double drain, double& remainder, double nudge) {
    const double whole = std::trunc(drain + nudge);
    vitals.fatigue = std::max(0, vitals.fatigue - static_cast<int32_t>(whole));
    remainder = drain - whole;
}

}  // namespace

float GameSession::ArmourMovementFactor() const {
    const ItemDefinition* armour = EquippedItemDefinition(kEquipmentSlotBody);
    if (armour == nullptr || armour->armorType == kArmorTypeNone) return 1.0f;
    const bool heavy = armour->armorType == kArmorTypeHeavy;
    const float s = PlayerSkillShare(heavy ? kSkillHeavyArmour : kSkillLightArmour);
    const float penalty = heavy ? 0.2f : 0.1f;
    return 1.0f - (1.0f - 0.8f * s) * penalty;
}

void GameSession::UpdatePlayerMovement(float forward, float right, float dt) {
    Entity* body = PlayerBody();
    if (body == nullptr) return;
    PlayerLocomotion& m = locomotion;
    const WorldPosition start = body->position;
    const float shortDt = std::min(dt, kMovementMaxStep);
    const int32_t healthCap = HealingCap();
    const int32_t willpower = profile.EffectiveAttribute(kWillpowerAttribute, 0);
    const int32_t speedAttribute = profile.EffectiveAttribute(kSpeedAttribute, 0);

    if (horse.mounted) {
        // Riding moves horse and rider in the horse's own step; the rider
        // only regenerates here.
        UpdateMountedMovement(forward, right, dt);
        RegenerateVitals(regeneration, vitals, dt, true, willpower, 1.0f, speedAttribute, healthCap);
        return;
    }

    UpdateStance(dt);
    if (UpdateClimbing(shortDt, forward, right)) {
        m.movingForward = false;
        const bool rest = forward == 0.0f && right == 0.0f && profile.SkillLevel(kSkillClimbing, 0) >= 75;
        RegenerateVitals(regeneration, vitals, dt, rest, willpower, 0.5f, speedAttribute, healthCap);
        return;
    }

    const bool swimmingStep = UpdateSwimming(shortDt, forward, right);
    if (!swimmingStep) {
        const float stance = m.sneaking ? 1.5f : m.walking ? 1.0f : 2.0f;
        const float speed = GameplayTuning(tuning_keys::kBaseSpeed) / 4.2f * stance *
                            ComputePlayerDerivedStats().speedFactor * moveScale * ArmourMovementFactor();
        const WorldPosition beforeStep = body->position;
        World& level = CurrentWorld();
        level.MoveEntity(ActivePlayerEntityId(), forward, right, shortDt, speed, false);
        UpdateJumpFallAndLanding(shortDt, forward, right);
        // The step is tested at the height the body stood at and the body
        // then stands on the ground it reached: up a slope under something
        // low (a pier's deck) that would put the head into it. Refused as a
        // wall would be. Judged by the rule for a standing spot: feet the
        // landing set down on a stair's step, a rounding error into its top,
        // are no head in a deck.
        const float height = body->scale.y;
        if (!level.IsClearToStand(body->id, body->position, height, true) &&
            level.IsClearToStand(body->id, beforeStep, height, true))
            body->SetPosition(beforeStep);
    }

    // The session step puts a body that reached an unloaded tile back.
    if (!StreamingHoldsTile(body->position)) return;

    const double d = WorldPosition::PlanarDistance(start, body->position);
    const bool moved = d > kStillDistance;
    if (auto* player = dynamic_cast<PlayerEntity*>(body)) {
        player->speed = dt > 0.0f ? static_cast<float>(d / dt) : 0.0f;
        float noise = 0.0f;
        if (moved) {
            noise = m.sneaking ? 3.0f * (1.0f - 0.85f * PlayerSkillShare(kSkillSneaking)) : m.walking ? 5.0f : 10.0f;
            if (profile.power == kMoonshadowPower) noise *= 0.5f;
        }
        player->noise = noise;
    }
    m.movingForward = forward > 0.0f && moved;

    const bool swimming = IsSwimming();
    const bool anyInput = forward != 0.0f || right != 0.0f;
    const bool swimEffort = swimming && !horse.mounted && (anyInput || m.ascendHeld || m.descendHeld) && moveScale == 1.0f;
    const bool running = !swimming && !horse.mounted && !m.walking && !m.sneaking &&
                         !IsEffectActive(kEffectKindLevitation) && moveScale == 1.0f && moved &&
                         d <= kTeleportDistance && anyInput;

    RegenerateVitals(regeneration, vitals, dt, !running && !swimEffort, willpower, 1.0f, speedAttribute, healthCap);

    if (swimEffort) {
        const double effort = std::hypot(d, static_cast<double>(body->position.localY - start.localY));
        if (effort > 0.0 && effort < kTeleportDistance) {
            PracticeSkill(kSkillSwimming, static_cast<float>(effort), true);
            const double drain =
                SkillEfficiencyFactor(static_cast<float>(profile.SkillLevel(kSkillSwimming, 0))) * effort * 0.5 +
                m.fatigueRemainder;
            DrainFatigue(vitals, drain, m.fatigueRemainder, 0.0);
        }
    }

    if (m.sneaking && !swimEffort && moved && d < kTeleportDistance && moveScale == 1.0f) {
        const World& level = CurrentWorld();
        for (const auto& entity : level.Entities()) {
            const auto* creature = dynamic_cast<const CreatureEntity*>(entity.get());
            if (creature == nullptr || creature->retired || creature->health <= 0) continue;
            const CreatureAiState state = creature->aiState;
            if (state == CreatureAiState::Flee || state == CreatureAiState::Pursue ||
                state == CreatureAiState::Attack || state == CreatureAiState::Cast) {
                continue;
            }
            if (WorldPosition::PlanarDistance(creature->position, body->position) > 12.0) continue;
            if (IsTargetInStrikeReach(level, *creature, *body, 14.0f)) continue;
            PracticeSkill(kSkillSneaking, static_cast<float>(d), true);
            break;
        }
    }

    if (running) {
        const double drain = GameplayTuning(tuning_keys::kRunDrain) * vitals.maxFatigue * 0.01 * dt *
                                 SkillEfficiencyFactor(static_cast<float>(profile.SkillLevel(kSkillRunning, 0))) +
                             m.fatigueRemainder;
        DrainFatigue(vitals, drain, m.fatigueRemainder, 0.0000001);
    }
    if (economy.sleep <= 0.0f) vitals.fatigue = 0;
    if (running) PracticeSkill(kSkillRunning, static_cast<float>(d), true);
}

}  // namespace vantrel
