#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

class GameSession;

// The name of what an equipment slot holds (the off hand of a two-handed
// hold reads the main hand): "Unarmed" for an empty main hand, "Empty" for
// any other empty slot.
std::string EquipmentSlotItemText(const GameSession& session, uint8_t slot);

// What casting the spell costs now: the lunar powers' readiness, the charge
// of the item that casts a spell the player has not learnt, else its mana;
// "No spell selected" for an unknown id.
std::string SpellCostText(GameSession& session, uint32_t spellId);

}  // namespace vantrel
