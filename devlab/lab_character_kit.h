#pragma once

#include <cstdint>
#include <string>

#include "rules/character/skills.h"

namespace vantrel {

class GameSession;
struct LabState;

// Tops the player's items up to the combat test kit (20 arrows, a dagger,
// a shield, a greatsword, a bow, a torch, two rings, a cape, an amulet,
// steel armour and one potion of each kind), one item at a time, counting
// what the item store already holds anywhere. The first refusal is shown
// as the game's error notice and ends the kit; else the notice reads
// "Combat test kit added. T is safe to repeat.". True when all of it is
// there.
bool GrantCombatTestKit(GameSession& game);

namespace Lab {

// The skill the Character skills section shows: the catalogue entry at the
// Lab's skill index, which is stored back reduced into the catalogue.
const SkillDefinition& SelectedSkill(LabState& lab);

// "Level <n> | Practice <p> / <cap>" of the player's record of the skill,
// or "No record" when the character has none.
std::string SkillLevelLine(const GameSession& game, SkillId skill);

// The four skill buttons on the player's record of the skill; each does
// nothing when the character has no record of it.
void LowerSkillFive(GameSession& game, SkillId skill);
void RaiseSkillFive(GameSession& game, SkillId skill);
void SkillToBaseline(GameSession& game, SkillId skill);
void SkillToMaster(GameSession& game, SkillId skill);

}  // namespace Lab
}  // namespace vantrel
