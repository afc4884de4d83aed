#pragma once

#include <string>

#include "rules/items/item_definition.h"

namespace vantrel {

// The sound key of an item picked up, dropped or equipped: "item.potion",
// "item.book", "item.metal", "item.cloth" or "item.misc" (also for none).
std::string ItemSoundKey(const ItemDefinition* definition);

// The weapon word of draw and stow cues ("weapon." + word + ".draw"):
// "fist", "axe", "mace", "dagger", "twohand", "bow" or "sword".
std::string WeaponSoundKey(const ItemDefinition* definition);

}  // namespace vantrel
