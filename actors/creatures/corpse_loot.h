#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "actors/creatures/creature_kind.h"

namespace vantrel {

// What a corpse holds: item id -> count, in item-id order.
using CorpseLootList = std::map<std::string, int32_t>;

// The key of the corpse container of the creature with this persistent key:
// HashMix64(key ^ "CORPSE01"), or 1 where that gives 0.
uint64_t CorpseContainerKey(uint64_t creatureKey);

// The loot of a dead creature, drawn from its key alone, so that one creature
// always leaves the same. `arrowsLeft` is what an archer had left; 0 or less
// leaves no arrows. A bandit warrior's or leader's weapon follows its art
// set, which the character art registry must hold.
CorpseLootList CorpseLoot(CreatureKind kind, uint64_t key, int32_t arrowsLeft);

// Adds `count` to the item's entry (created at 0); a count of 0 adds nothing.
void AddLootCount(CorpseLootList& loot, const std::string& itemId, int32_t count);

}  // namespace vantrel
