// The Items page: one row per carried stack, by sub-page group.
#include "actors/player/weapon_profiles.h"
#include "rules/character/skills.h"
#include "rules/items/item_definition.h"
#include "rules/items/item_registry.h"
#include "session/game_session.h"
#include "ui/screens/character_menu/character_menu_rows.h"

namespace vantrel {

namespace {

// Lists the carried items that belong to the chosen sub-page, each with a label and a block of
// detail lines. BuildItemRows walks the inventory, resolves each entry to its instance and then to
// its definition, filters by CharacterMenuItemGroup, and calls ItemDetails for the text. Quantity
// and enchantment come from the instance, while name, weight, slot and weapon figures come from
// the definition shared by its kind.
std::vector<std::string> ItemDetails(GameSession& session, const ItemInstance& item, const ItemDefinition& d) {
    std::vector<std::string> lines{d.name, d.description,
                                   "Quantity: " + std::to_string(item.quantity) + "  Value: " + std::to_string(d.value),
                                   "Weight: " + FormatFixed(d.weight, 1) + " each"};
    if (d.IsEquippable()) {
        // The slot is optional and is read without a test of its own, so this relies on
        // IsEquippable() holding only when a slot is set.
        const int32_t slot = *d.equipmentSlot;
        // A ring's definition names a single ring slot, yet the ring may go on either hand, so
        // both names are shown.
        lines.push_back("Slot: " + (slot == kEquipmentSlotRing ? std::string("Ring 1 / Ring 2") : EquipmentSlotName(slot)));
    } else {
        lines.push_back("Not equippable");
    }
    if (d.weaponProfile) {
        const WeaponProfile& w = *d.weaponProfile;
        lines.push_back(WeaponClassName(w.handedness));
        lines.push_back("Damage: " + std::to_string(w.baseDamage) + "  Reach: " + FormatFixed(w.reach, 1) + " m");
        lines.push_back("Attack: " + FormatFixed(w.attackTime, 2) + "s  Recovery: " + FormatFixed(w.recoveryTime, 2) +
                        "s");
        const SkillDefinition* skill = FindSkillDefinition(w.governingSkill);
        lines.push_back("Skill: " + (skill != nullptr ? skill->name : std::string()));
        // Ranged two-handers show draw figures in place of the power attack figures that other
        // weapons get.
        if (w.handedness == kHandednessTwoHandedRanged) {
            // Range is speed times lifetime: a projectile at 40 m/s that lives 2 s shows "80.0 m".
            lines.push_back("Draw: " + FormatFixed(w.fullDrawTime, 1) + "s  Range: " +
                            FormatFixed(static_cast<double>(w.projectileSpeed) * w.projectileLifetime, 1) + " m");
            // The minimum is stored as a fraction, so 0.35 shows as "35% - 100%".
            lines.push_back("Draw damage: " + FormatFixed(static_cast<double>(w.minDrawDamage) * 100.0, 0) +
                            "% - 100%");
        } else {
            lines.push_back("Power: x" + FormatFixed(w.powerMultiplier, 1) + "  Charge: " +
                            FormatFixed(w.powerChargeTime, 1) + "s");
        }
    }
    if (d.IsEquippableIn(kEquipmentSlotBody)) lines.push_back("Armour: " + std::to_string(d.armour));
    const std::string magic = session.ItemEnchantmentText(item.id);
    if (!magic.empty()) lines.push_back(magic);
    return lines;
}

}  // namespace

void BuildItemRows(GameSession& session, int32_t subPage, CharacterMenuRows& rows) {
    for (const InventoryEntry& entry : session.inventory.List()) {
        const ItemInstance* item = session.itemStore.Find(entry.id);
        // A missing instance also leaves the definition null, so the single test below covers both
        // failures and makes the later uses of item valid.
        const ItemDefinition* definition = item != nullptr ? session.itemRegistry.Find(item->definitionId) : nullptr;
        if (definition == nullptr) continue;
        // Sub-page 0 skips the filter and lists items of every group.
        if (subPage != 0 && CharacterMenuItemGroup(*definition) != subPage) continue;
        std::string label = definition->name;
        // A single item carries no count; an equipped stack of three reads as its name followed by
        // " x3 [E]".
        if (item->quantity >= 2) label += " x" + std::to_string(item->quantity);
        const bool equipped = session.equipment.IsEquipped(item->id);
        if (equipped) label += " [E]";
        // The row is identified by the item instance, so its id does not change with the filter,
        // while index keeps the inventory slot.
        CharacterMenuRow& row = rows.Add(std::move(label), ItemDetails(session, *item, *definition), item->id);
        row.index = static_cast<int32_t>(entry.slot);
        row.equipped = equipped;
    }
}

}  // namespace vantrel
