#pragma once

#include <cstdint>
#include <map>

#include "core/time/game_clock.h"
#include "core/world/entity.h"

namespace vantrel {

// The actors and bookkeeping of the level the player is in (the outdoor land
// or one interior). The session holds one block for the current level; a
// level change swaps it out whole, so every member is per level. Maps are
// keyed by persistent actor key unless said otherwise; entity ids name
// entities of the level's World and may be stale (look them up each time).
struct LevelActorBlock {
    std::map<uint64_t, EntityID> trackedHumans;     // townspeople present in the level
    std::map<uint64_t, EntityID> trackedCreatures;  // encounter creatures of the current interior
    std::map<uint64_t, uint32_t> encounterNumbers;  // given by the interior code when it spawns an encounter
    std::map<uint64_t, EntityID> liveWorldItems;    // item instance id -> its entity in the interior
    GameClock residentClock{0, 28800};              // when residents were last synchronised
};

}  // namespace vantrel
