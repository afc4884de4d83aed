#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "actors/creatures/creature_after_effects.h"
#include "actors/creatures/dungeon_creatures.h"
#include "core/world/sound_cue.h"
#include "session/game_session.h"
#include "session/player/breath.h"

namespace vantrel {
namespace {

// The expiry message of a timed effect and the time it has left.
struct ExpiringEffect {
    int32_t kind;
    const char* name;
    float BreathUtilityRecord::*seconds;
};

constexpr std::array<ExpiringEffect, 4> kExpiringEffects = {{
    {kEffectKindWard, "Ward", &BreathUtilityRecord::wardSeconds},
    {kEffectKindInvisibility, "Invisibility", &BreathUtilityRecord::invisibilitySeconds},
    {kEffectKindFeather, "Feather", &BreathUtilityRecord::featherSeconds},
    {kEffectKindWaterBreathing, "Water Breathing", &BreathUtilityRecord::waterBreathingSeconds},
}};

// An effect a worn item keeps up never ends; its end timer treats it as
// having all the time in the world.
constexpr float kEndlessSeconds = 1e30f;
constexpr float kExpiryMessageSeconds = 2.0f;

// The level the ally was summoned in, while the session still holds it:
// the current space or the outdoor world; none for an interior left behind.
template <class Session>
auto AllyLevel(Session& session) -> decltype(&session.CurrentWorld()) {
    const SummonedAlly& ally = session.ally;
    if (!ally.Exists()) return nullptr;
    if (ally.space == session.CurrentSpaceKey()) return &session.CurrentWorld();
    if (ally.space.kind == kSpaceOutdoors) return &session.world;
    return nullptr;
}

// The ally's entity while it lives.
Entity* LiveAlly(const GameSession& session) {
    const World* level = AllyLevel(session);
    Entity* wolf = level != nullptr ? level->FindEntity(session.ally.id) : nullptr;
    return wolf != nullptr && !wolf->retired ? wolf : nullptr;
}

}  // namespace

bool GameSession::IsEffectActive(int32_t kind) const {
    if (EquippedConstantEffectMagnitude(*this, kind) > 0.0f) return true;
    const BreathUtilityRecord& timed = breathAndUtility;
    switch (kind) {
        case kEffectKindLevitation: return levitationTimer > 0.0f || signPower.flightSeconds > 0.0f;
        case kEffectKindSlowfall: return slowfallTimer > 0.0f;
        case kEffectKindSummon: return LiveAlly(*this) != nullptr;
        case kEffectKindWard: return timed.wardSeconds > 0.0f;
        case kEffectKindInvisibility: return timed.invisibilitySeconds > 0.0f || signPower.etherealSeconds > 0.0f;
        case kEffectKindFeather: return timed.featherSeconds > 0.0f;
        case kEffectKindWaterBreathing: return timed.waterBreathingSeconds > 0.0f;
        default: return false;
    }
}

bool GameSession::TickEffectEndTimers(double dt) {
    return refinement.effectTimers.Tick(dt, [this](int32_t kind) { return IsEffectActive(kind); });
}

void GameSession::UpdateEffectReadyFlags() {
    refinement.effectTimers.UpdateReadyFlags([this](int32_t kind) { return IsEffectActive(kind); });
}

bool GameSession::CanStartTimedEffect(int32_t kind) const {
    return refinement.effectTimers.CanStartTimedEffect(kind, [this](int32_t k) { return IsEffectActive(k); });
}

void GameSession::UpdateMagicEffects(float dt, bool withCreatures) {
    if (!std::isfinite(dt) || dt <= 0.0f) return;
    BreathUtilityRecord& timed = breathAndUtility;

    TickEffectEndTimers(0.0);
    // What each end-timed channel had left when the step began, in timer order.
    std::array<float, kTimedEffectKinds.size()> startSeconds{};
    for (size_t i = 0; i < kTimedEffectKinds.size(); ++i) {
        const int32_t kind = kTimedEffectKinds[i];
        float left = 0.0f;
        switch (kind) {
            case kEffectKindWard: left = timed.wardSeconds; break;
            case kEffectKindFeather: left = timed.featherSeconds; break;
            case kEffectKindWaterBreathing: left = timed.waterBreathingSeconds; break;
            case kEffectKindLevitation: left = std::max(signPower.flightSeconds, levitationTimer); break;
            case kEffectKindSlowfall: left = slowfallTimer; break;
            case kEffectKindInvisibility: left = std::max(signPower.etherealSeconds, timed.invisibilitySeconds); break;
            case kEffectKindSummon: left = ally.seconds; break;
            default: break;
        }
        if (EquippedConstantEffectMagnitude(*this, kind) > 0.0f) left = kEndlessSeconds;
        startSeconds[i] = left;
    }

    const float waterBreathingAtStart = timed.waterBreathingSeconds;
    ExpireLunarPowers(dt);
    ally.seconds = std::max(ally.seconds - dt, 0.0f);
    if (ally.Exists() && ally.seconds <= 0.0f) DismissAlly();

    const bool levitationEnds = levitationTimer > 0.0f && levitationTimer <= dt;
    const bool slowfallEnds = slowfallTimer > 0.0f && slowfallTimer <= dt;
    if (levitationEnds || slowfallEnds) CueSink("magic.expire");
    levitationTimer = std::max(levitationTimer - dt, 0.0f);
    slowfallTimer = std::max(slowfallTimer - dt, 0.0f);

    for (const ExpiringEffect& effect : kExpiringEffects) {
        float& seconds = timed.*effect.seconds;
        if (seconds <= 0.0f) continue;
        seconds = std::max(seconds - dt, 0.0f);
        if (seconds > 0.0f) continue;
        // Several ending in one step: the last one's message stays.
        combatMessage = std::string(effect.name) + " expired";
        combatMessageTime = kExpiryMessageSeconds;
        if (effect.kind == kEffectKindWard) timed.wardMagnitude = 0.0f;
        if (effect.kind == kEffectKindInvisibility) UpdateStance(0.0f);
        if (effect.kind == kEffectKindFeather) {
            timed.featherMagnitude = 0.0f;
            RecomputeDerivedStats();
        }
    }

    // Breath: used up under water unless something lets the player breathe
    // there, refilled at once out of it. A skip of time leaves it alone.
    if (vitals.health > 0 && !restoring) {
        const bool breathing = EquippedConstantEffectMagnitude(*this, kEffectKindWaterBreathing) > 0.0f ||
                               timed.waterBreathingSeconds > 0.0f;
        if (IsInWater() && !breathing) {
            const int32_t drowning = StepBreathUnderWater(timed, dt, waterBreathingAtStart,
                                                          profile.SkillLevel(kSkillSwimming, 0));
            if (drowning > 0) DamagePlayer(drowning, 0, 0);
        } else {
            timed.breath = 1.0f;
            timed.drowningRemainder = 0.0f;
        }
    }

    RecomputeDerivedStats();
    if (ally.Exists() && ally.space != CurrentSpaceKey()) DismissAlly();

    for (size_t i = 0; i < kTimedEffectKinds.size(); ++i) {
        EffectEndTimer& timer = refinement.effectTimers.timers[i];
        if (IsEffectActive(kTimedEffectKinds[i])) {
            timer.everActive = true;
            timer.wasActive = true;
            timer.secondsSinceActive = 0.0;
            continue;
        }
        if (timer.wasActive) {
            timer.wasActive = false;
            timer.secondsSinceActive = 0.0;
        }
        const double after = std::max(static_cast<double>(dt) - static_cast<double>(startSeconds[i]), 0.0);
        timer.secondsSinceActive = std::min(timer.secondsSinceActive + after, EffectEndTimers::kCap);
    }

    if (!withCreatures) return;
    World& level = CurrentWorld();
    // Creatures added while the burn damage runs wait for the next step.
    const size_t count = level.Entities().size();
    for (size_t i = 0; i < count; ++i) {
        if (level.Entities()[i]->type != EntityType::Creature) continue;
        auto* creature = dynamic_cast<CreatureEntity*>(level.Entities()[i].get());
        if (creature == nullptr || creature->retired || creature->health <= 0) continue;
        const CreatureAfterEffectStep step = StepCreatureAfterEffects(*creature, dt);
        if (step.frostEnded) CueSink("magic.frost.expire", &level, creature->position, creature->id);
        if (step.burnEnded) CueSink("magic.fire.expire", &level, creature->position, creature->id);
        if (step.burnDamage > 0) {
            // The burn is the caster's hit, whoever is playing now.
            const EntityID id = creature->id;
            RunAsCharacter(creature->burnerId, level, [&] { DamageCreature(id, step.burnDamage); });
        }
    }
}

float GameSession::WardMagnitude() const {
    const float timed = breathAndUtility.wardSeconds > 0.0f ? breathAndUtility.wardMagnitude : 0.0f;
    return std::max(EquippedConstantEffectMagnitude(*this, kEffectKindWard), timed);
}

void GameSession::BreakConcealment() {
    if (breathAndUtility.invisibilitySeconds <= 0.0f && signPower.etherealSeconds <= 0.0f) return;
    const bool ethereal = signPower.etherealSeconds > 0.0f;
    TickEffectEndTimers(0.0);
    breathAndUtility.invisibilitySeconds = 0.0f;
    signPower.etherealSeconds = 0.0f;
    // Only the ethereal body passes through things; plain invisibility
    // leaves the player where they stand.
    if (ethereal) ResolvePlayerOverlap();
    TickEffectEndTimers(0.0);
    UpdateStance(0.0f);
}

void GameSession::ClearEffectsOnDeath() {
    if (vitals.health > 0) vitals.health = std::max(vitals.health - signPower.temporaryHealth, 1);
    DismissAlly();
    signPower.runSeconds = 0.0f;
    signPower.etherealSeconds = 0.0f;
    signPower.flightSeconds = 0.0f;
    signPower.bonusPoints = 0;
    signPower.temporaryHealth = 0;
    BreathUtilityRecord& timed = breathAndUtility;
    timed.breath = 1.0f;
    timed.drowningRemainder = 0.0f;
    // Ward and Feather end whole: a magnitude without its time (or a time
    // without its magnitude) is a record no save accepts, and a player saving
    // after death with either running got "Invalid refinement state".
    timed.wardSeconds = 0.0f;
    timed.wardMagnitude = 0.0f;
    timed.featherMagnitude = 0.0f;
    timed.featherSeconds = 0.0f;
    RecomputeDerivedStats();
    UpdateStance(0.0f);
    SyncPlayerPowerHook();
}

void GameSession::RestoreCreatureState(CreatureEntity& creature) {
    creature.itemRegistry = &itemRegistry;
    creature.weaponItemId =
        CreatureWeaponId(creature.kind, creature.tier, CreatureKindAppearance(creature.kind, creature.key));
    if (const auto state = creatureStates.find(creature.key); state != creatureStates.end()) {
        // The record keeps the creature's fatigue as its strength percentage.
        creature.fatigue = state->second.strengthPercentage;
        creature.strengthPercentage = state->second.strengthPercentage;
    }
    const auto& arrows = factionStanding.actorLimitedAttacks;
    if (const auto left = arrows.find(creature.key); left != arrows.end()) creature.RestoreArrowsLeft(left->second);
    if (const auto condition = actorVitals.find(creature.key); condition != actorVitals.end()) {
        const ActorCondition& c = condition->second;
        creature.slowTime = c.frostSeconds;
        creature.burnSeconds = c.burnSeconds;
        creature.burnRemainder = c.burnRemainder;
        creature.mana = c.mana;
        creature.burnerId = c.burnerId;
    }
}

void GameSession::DismissAlly() {
    if (Entity* wolf = LiveAlly(*this)) AllyLevel(*this)->RetireEntity(wolf->id);
    ally = SummonedAlly();
}

}  // namespace vantrel
