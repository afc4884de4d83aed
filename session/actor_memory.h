#pragma once

#include <cstdint>

#include "actors/creatures/creature_entity.h"
#include "core/math/world_position.h"
#include "rules/factions/faction_standing.h"
#include "session/records/actor_records.h"

namespace vantrel {

// What the session's actor memory reads of a live creature or townsperson,
// taken from the entity when it is recorded. Keeps the memory rules apart
// from the entity classes that carry these values.
struct ActorSnapshot {
    uint64_t key = 0;  // persistent key; 0: not remembered
    WorldPosition position;
    float yaw = 0.0f;
    int32_t health = 0;
    int32_t maxHealth = 0;
    uint8_t kind = 0;  // CreatureKind
    int32_t level = 0;
    float strengthPercentage = 100.0f;
    int32_t limitedAttacks = 12;  // limited attacks left; 12 when fresh
    bool encounter = false;       // spawned as an encounter of an interior, not wildlife
    WorldPosition home;           // where it was spawned
    ActorCondition condition;
    // Townspeople only.
    bool human = false;
    uint32_t personNumber = 0;
    uint64_t homeBuilding = 0;
};

inline constexpr int32_t kFreshLimitedAttacks = 12;

// What the memory reads of a creature: its arrows are its limited attacks,
// its tier its level and its slow time its frost. For a townsperson it also
// takes the person's number within its home and its home building.
ActorSnapshot SnapshotOf(const CreatureEntity& creature);

// The one rule for remembering limited attacks, used by the actor memory and
// by the saved-game capture alike: a count other than the fresh 12 is stored
// in the standing's limited-attack map (clamped to 0..12, the map's range);
// 12 leaves the map as it is. Key 0 is never stored.
void RememberLimitedAttacks(FactionStanding& standing, uint64_t key, int32_t attacksLeft);

}  // namespace vantrel
