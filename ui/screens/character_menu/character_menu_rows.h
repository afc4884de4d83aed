#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screens/character_menu/character_menu_state.h"

namespace vantrel {

class Equipment;
class GameSession;
struct GameClock;
struct ItemDefinition;

// The small texts the character menu's rows share with the HUD and the
// screens.

// "Main Hand", "Armor", "Off Hand", "Ring 1", "Ring 2", "Cape", "Amulet";
// "Unknown" for any other slot.
std::string EquipmentSlotName(int32_t slot);

// The item instance in an equipment slot: the main hand's for the off hand
// of a two-handed hold; 0 for an empty slot or one above 6.
uint64_t EquipmentItemInSlot(const Equipment& equipment, int32_t slot);

// The number in fixed notation with exactly `decimals` digits after the
// point (none for 0), rounded as stream formatting rounds.
std::string FormatFixed(double value, int decimals);

// One row of the magic schools as the menus name them.
struct MagicSchoolRow {
    int32_t school;
    std::string_view name;
    uint16_t governingSkill;
};
// The six schools, 0 Destruction to 5 Warding. Throws std::out_of_range
// for an index outside 0..5.
const MagicSchoolRow& MagicSchoolTable(int32_t school);

// Which Items sub-page lists an item: 1 Weapons, 2 Apparel, 3 Alchemy, 4
// Miscellaneous.
int32_t CharacterMenuItemGroup(const ItemDefinition& definition);

// What the Stats page reads of the running game.

// The base damage of the main-hand weapon (the unarmed profile's without
// one) and the armour of the body-slot item (0 without one).
std::array<int32_t, 2> WeaponBaseAndArmour(const GameSession& session);
// The effective attribute with the Rage power's bonus on Strength and
// Endurance while it runs.
int32_t SessionEffectiveAttribute(const GameSession& session, size_t index);
// "SNEAK", "WALK" or "RUN".
std::string MovementModeName(const GameSession& session);
// The world's calendar date of a clock value.
std::string WorldDateText(const GameSession& session, const GameClock& clock);

// The list builders of BuildCharacterMenuLines, one per page (and the
// equipment view); each appends to `rows`.
class CharacterMenuRows {
public:
    explicit CharacterMenuRows(std::vector<CharacterMenuRow>& rows) : rows_(rows) {}
    // A row; id 0 stands for the position in the list plus 1.
    CharacterMenuRow& Add(std::string label, std::vector<std::string> details, uint64_t id = 0);

private:
    std::vector<CharacterMenuRow>& rows_;
};

void BuildEquipmentRows(GameSession& session, CharacterMenuRows& rows);
void BuildStatsRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows);
void BuildItemRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows);
void BuildSpellRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows);
void BuildQuestRows(GameSession& session, const CharacterMenuState& menu, int32_t subPage, CharacterMenuRows& rows);

}  // namespace vantrel
