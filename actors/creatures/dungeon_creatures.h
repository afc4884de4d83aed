#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "actors/creatures/creature_kind.h"
#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

// The kind of every creature of a dungeon room (all of a room share it):
// vermin in caves, the undead in crypts, bandits in mines and forts with a
// leader in the tail room. Throws std::out_of_range when the layout's tail
// index lies outside its module list.
CreatureKind DungeonCreatureKindFor(const DungeonLayout& layout, uint32_t moduleId);

// The item id of an armed creature's weapon, empty for unarmed kinds.
// `artSet` is the creature's art set (CreatureKindAppearance of its kind and
// key): a bandit warrior's decides between sword, mace and axe, and an empty
// one throws std::invalid_argument for it. Tier 0 keeps
// the base item ("sword" becomes "iron_sword"); other tiers take the ranked
// item of that rank.
std::string CreatureWeaponId(CreatureKind kind, int32_t tier, std::string_view artSet);

}  // namespace vantrel
