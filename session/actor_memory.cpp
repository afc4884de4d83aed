/*
 * Copies what must be remembered of a live actor out of its entity, and stores spent limited
 * attacks in the faction standing. The two functions are independent: a snapshot carries the
 * attack count, and its user decides whether to pass it on.
 */
#include "session/actor_memory.h"

#include <algorithm>

#include "actors/people/human_entity.h"

namespace vantrel {

void RememberLimitedAttacks(FactionStanding& standing, uint64_t key, int32_t attacksLeft) {
    if (key == 0 || attacksLeft == kFreshLimitedAttacks) return;
    auto& attacks = standing.actorLimitedAttacks;
    // A full map takes no new actor: past its limit the standing, and with
    // it the whole game, could no longer be saved.
    if (attacks.size() >= FactionStanding::kMaxActorStates && attacks.count(key) == 0) return;
    // Only exactly 12 returned early, so other values can arrive out of range: 15 is stored as 12
    // and -1 as 0, where the bare cast would make -1 a huge number.
    attacks[key] = static_cast<uint32_t>(std::clamp<int32_t>(attacksLeft, 0, kFreshLimitedAttacks));
}

ActorSnapshot SnapshotOf(const CreatureEntity& creature) {
    ActorSnapshot a;
    a.key = creature.key;
    a.position = creature.position;
    a.yaw = creature.yaw;
    a.health = creature.health;
    a.maxHealth = creature.maxHealth;
    a.kind = static_cast<uint8_t>(creature.kind);
    a.level = creature.tier;
    a.strengthPercentage = creature.strengthPercentage;
    a.limitedAttacks = creature.arrowsLeft;
    a.encounter = creature.encounter;
    a.home = creature.home;
    a.condition.frostSeconds = creature.slowTime;
    a.condition.burnSeconds = creature.burnSeconds;
    a.condition.burnRemainder = creature.burnRemainder;
    a.condition.mana = creature.mana;
    a.condition.burnerId = creature.burnerId;
    // For any other creature the cast gives null, and the townsperson fields keep their defaults.
    if (const auto* person = dynamic_cast<const HumanEntity*>(&creature)) {
        a.human = true;
        a.personNumber = person->identity.personIndex;
        a.homeBuilding = person->identity.homeBuildingId;
    }
    return a;
}

}  // namespace vantrel
