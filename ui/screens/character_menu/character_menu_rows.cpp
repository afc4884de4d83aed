// The rows of the character menu's lists and the texts they share.
#include "ui/screens/character_menu/character_menu_rows.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <stdexcept>

#include "actors/player/weapon_profiles.h"
#include "rules/items/equipment.h"
#include "rules/items/item_definition.h"
#include "session/game_session.h"
#include "ui/screens/character_menu/character_menu.h"
#include "ui/widgets/session_texts.h"
#include "worldgen/history/world_date.h"

namespace vantrel {

namespace {

// Turns the character menu's state into a flat list of rows and supplies the small texts and
// lookups that the page builders share. BuildCharacterMenuLines owns the list and wraps it in a
// CharacterMenuRows writer, which it passes either to the equipment builder or to the builder of
// the current page. Builders append through Add, so the order of their calls is the order on
// screen. The list is built afresh from the session on each call, and nothing is kept here between
// calls.
constexpr MagicSchoolRow kSchools[] = {{0, "Destruction", 18}, {1, "Restoration", 12}, {2, "Alteration", 13},
                                       {3, "Conjuration", 19}, {4, "Illusion", 20},    {5, "Warding", 24}};

// The equipment view lists the hands first, then the body and the rest.
constexpr int32_t kEquipmentRowOrder[] = {0, 2, 1, 3, 4, 5, 6};

}  // namespace

std::string EquipmentSlotName(int32_t slot) {
    switch (slot) {
        case 0: return "Main Hand";
        case 1: return "Armor";
        case 2: return "Off Hand";
        case 3: return "Ring 1";
        case 4: return "Ring 2";
        case 5: return "Cape";
        case 6: return "Amulet";
        default: return "Unknown";
    }
}

uint64_t EquipmentItemInSlot(const Equipment& equipment, int32_t slot) {
    // The range test has to come before the narrowing cast below: as a uint8_t, 256 would turn
    // into slot 0 and show the main hand's item.
    if (slot < 0 || slot >= static_cast<int32_t>(kEquipmentSlotCount)) return 0;
    // With a two-handed hold the main hand's id is returned without asking what the off hand slot
    // itself stores.
    if (slot == kEquipmentSlotOffHand && equipment.TwoHanded()) return equipment.At(kEquipmentSlotMainHand);
    return equipment.At(static_cast<uint8_t>(slot));
}

std::string FormatFixed(double value, int decimals) {
    std::ostringstream out;
    // A negative count is raised to 0, so 12.7 with -1 decimals gives "13"; a negative precision
    // would otherwise make the stream use its default of six digits.
    out << std::fixed << std::setprecision(std::max(decimals, 0)) << value;
    return out.str();
}

const MagicSchoolRow& MagicSchoolTable(int32_t school) {
    // The bound must match the length of kSchools, and the table must stay sorted by school
    // because the number is used directly as the position.
    if (school < 0 || school >= 6) throw std::out_of_range("invalid array<T, N> subscript");
    return kSchools[school];
}

// The first matching test wins, so the order decides mixed cases. A ring of the miscellaneous
// category is Apparel, because the slot test runs before that category is looked at.
int32_t CharacterMenuItemGroup(const ItemDefinition& definition) {
    if (definition.category == kItemCategoryWeapon) return 1;
    if (definition.category == kItemCategoryArmour) return 2;
    if (definition.IsEquippable() && definition.equipmentSlot != kEquipmentSlotMainHand &&
        definition.offHandKind != kOffHandTorch) {
        return 2;
    }
    // Food is tested before the miscellaneous category, so an item of that category which restores
    // 5 food is listed under 3 and not 4.
    if (definition.foodRestore > 0.0f) return 3;
    if (definition.category == kItemCategoryMiscellaneous) return 4;
    if (!definition.useEffects.empty()) return 4;
    // Named by id because an item that reaches this point would otherwise drop to the final return
    // and be listed under 3.
    if (definition.id == "camping_supplies") return 4;
    return 3;
}

std::array<int32_t, 2> WeaponBaseAndArmour(const GameSession& session) {
    const ItemDefinition* main = session.EquippedItemDefinition(kEquipmentSlotMainHand);
    // A main-hand item that has no weapon profile also falls back to the unarmed damage.
    const int32_t base = main != nullptr && main->weaponProfile ? main->weaponProfile->baseDamage
                                                                : UnarmedWeaponProfile().baseDamage;
    const ItemDefinition* body = session.EquippedItemDefinition(kEquipmentSlotBody);
    return {base, body != nullptr ? static_cast<int32_t>(body->armour) : 0};
}

int32_t SessionEffectiveAttribute(const GameSession& session, size_t index) {
    // Only these two attributes receive the bonus; for the others 0 is passed even while the power
    // runs.
    const bool rage = (index == kAttributeStrength || index == kAttributeEndurance) && session.signPower.Running();
    return session.profile.EffectiveAttribute(index, rage ? session.signPower.bonusPoints : 0);
}

std::string MovementModeName(const GameSession& session) {
    // Sneaking is tested first, so it is the mode shown when both flags are set.
    if (session.locomotion.sneaking) return "SNEAK";
    if (session.locomotion.walking) return "WALK";
    return "RUN";
}

std::string WorldDateText(const GameSession& session, const GameClock& clock) {
    return FormatWorldDate(session.seed, clock);
}

// The returned reference is good only until the next Add, since growing the vector may move its
// rows. Callers set the extra fields at once.
CharacterMenuRow& CharacterMenuRows::Add(std::string label, std::vector<std::string> details, uint64_t id) {
    CharacterMenuRow row;
    row.label = std::move(label);
    row.details = std::move(details);
    // The size is read before the row is pushed, so the first row gets 1 and a default id is never
    // 0.
    row.id = id != 0 ? id : rows_.size() + 1;
    rows_.push_back(std::move(row));
    return rows_.back();
}

void BuildEquipmentRows(GameSession& session, CharacterMenuRows& rows) {
    for (const int32_t slot : kEquipmentRowOrder) {
        const std::string name = EquipmentSlotName(slot);
        const std::string item = EquipmentSlotItemText(session, static_cast<uint8_t>(slot));
        const bool restricted = slot == kEquipmentSlotOffHand && session.equipment.TwoHanded();
        // The id is the slot plus 1 so that slot 0 does not trigger Add's default. Ids therefore
        // follow the slot and not the position: the off hand is slot 2, stands second in the list
        // and has id 3.
        CharacterMenuRow& row =
            rows.Add(name + ": " + item,
                     {name, item, "Enter / E: unequip this slot",
                      restricted ? "Off hand restricted by two-handed equipment."
                                 : "Equipment remains owned by your inventory."},
                     static_cast<uint64_t>(slot) + 1);
        row.index = slot;
    }
}

std::vector<CharacterMenuRow> BuildCharacterMenuLines(GameSession& session, const CharacterMenuState& menu) {
    std::vector<CharacterMenuRow> list;
    CharacterMenuRows rows(list);
    // The equipment view replaces whichever page is open, so page and sub-page are not read at all
    // here.
    if (menu.equipmentView) {
        BuildEquipmentRows(session, rows);
        return list;
    }
    // The page is clamped before it indexes the sub-page array; a stored page of -1 reads the
    // entry of page 0 and not memory in front of the array.
    const int32_t page = std::clamp(menu.page, 0, kCharacterMenuPages - 1);
    const int32_t subPage = std::clamp(menu.subPage[static_cast<size_t>(page)], 0, kCharacterMenuSubPages - 1);
    switch (page) {
        case kCharacterMenuStats: BuildStatsRows(session, subPage, rows); break;
        case kCharacterMenuItems: BuildItemRows(session, subPage, rows); break;
        case kCharacterMenuSpells: BuildSpellRows(session, subPage, rows); break;
        default: BuildQuestRows(session, menu, subPage, rows); break;
    }
    return list;
}

}  // namespace vantrel
