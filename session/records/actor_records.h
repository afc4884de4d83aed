#pragma once

#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

// The magic condition of a creature or townsperson that the session remembers
// between visits, keyed by the actor's persistent key. Only a condition that
// differs from a fresh actor's is kept (see IsDefault).
struct ActorCondition {
    float frostSeconds = 0.0f;   // frost time left; the actor moves at half speed meanwhile
    float burnSeconds = 0.0f;    // burning time left
    float burnRemainder = 0.0f;  // fraction of a burn damage point not dealt yet
    float mana = 100.0f;         // 100 is full; Lightning drains it
    uint64_t burnerId = 0;       // the character whose fire burns it; 0 without a roster

    // No frost, no burning and full mana: a fresh actor, which has no record.
    bool IsDefault() const { return frostSeconds == 0.0f && burnSeconds == 0.0f && mana == 100.0f; }

    friend bool operator==(const ActorCondition&, const ActorCondition&) = default;
};

// Where a wild creature last stood. Written and saved; the wildlife spawner
// places creatures at their generated spawn points and does not read it.
struct CreaturePlacement {
    uint64_t key = 0;  // persistent key, nonzero
    WorldPosition position;
    float yaw = 0.0f;  // degrees in [0, 360)

    friend bool operator==(const CreaturePlacement&, const CreaturePlacement&) = default;
};

// The remembered state of a hurt townsperson or of an encounter creature
// (levelled or hurt). Defaults are those of a new record.
struct CreatureStateRecord {
    uint64_t key = 0;   // persistent key, nonzero
    uint32_t slot = 0;  // encounter number (ghost slot in a dungeon); a townsperson's person number
    WorldPosition position;
    float yaw = 0.0f;  // degrees, as the actor had it
    int32_t health = 30;
    uint8_t kind = 0;                     // CreatureKind; 3 for townspeople
    uint64_t dungeonId = 0;               // encounter in a dungeon: the dungeon interior's id
    uint32_t dungeonEncounterNumber = 0;  // encounter in a dungeon: its encounter number
    uint64_t spaceId = 0;                 // building interior of an encounter; a townsperson's current space
    uint8_t spaceKind = 0;                // 0 outdoors, 1 building, 2 dungeon
    uint64_t homeBuilding = 0;            // a townsperson's home building id
    int32_t level = 0;                    // encounter level, 0 when unlevelled
    float strengthPercentage = 100.0f;    // 0 to 100

    friend bool operator==(const CreatureStateRecord&, const CreatureStateRecord&) = default;
};

}  // namespace vantrel
