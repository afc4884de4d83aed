/*
 * Adds items and gold to what the player holds, and puts worn gear on or takes it off. With
 * lanActionHook set, equipping and unequipping are only handed on; otherwise the equipment changes
 * first and AfterEquipmentChange then brings attacks, spell choice and effect timers into line. A
 * worn item that leaves the inventory takes the same path through OnItemLeftInventory.
 */
#include <string_view>

#include "core/world/sound_cue.h"
#include "rules/items/item_registry.h"
#include "rules/items/item_sound_keys.h"
#include "session/game_session.h"

namespace vantrel {
namespace {

constexpr float kItemNoticeSeconds = 2.5f;

// The id prefix alone marks a quest item, so a definition named otherwise can be handed out by
// GiveItem.
bool IsQuestDefinition(std::string_view definitionId) {
    return definitionId.starts_with("quest_");
}

const char* EquipmentSlotName(uint8_t slot) {
    switch (slot) {
        case kEquipmentSlotMainHand: return "Main Hand";
        case kEquipmentSlotBody: return "Armor";
        case kEquipmentSlotOffHand: return "Off Hand";
        case kEquipmentSlotRing: return "Ring 1";
        case kEquipmentSlotSecondRing: return "Ring 2";
        case kEquipmentSlotCape: return "Cape";
        case kEquipmentSlotAmulet: return "Amulet";
        default: return "Unknown";
    }
}

}  // namespace

// Returns false with the reason in error. Gold goes to the purse, without a weight check or an
// inventory slot.
bool GameSession::GiveItem(const std::string& definitionId, uint32_t quantity, std::string& error) {
    if (IsQuestDefinition(definitionId)) {
        error = "Parcels are issued by quests";
        return false;
    }
    if (definitionId == "gold") {
        uint64_t& gold = economy.gold;
        // Compares with the room left instead of adding first, so the sum cannot overflow. With 10
        // left, 10 is accepted and 11 is refused whole; the middle test keeps the unsigned
        // subtraction from wrapping.
        if (quantity == 0 || gold > EconomyState::kMaxGold || quantity > EconomyState::kMaxGold - gold) {
            error = "Gold limit reached";
            return false;
        }
        gold += quantity;
        error.clear();
        return true;
    }
    if (!CanCarry(definitionId, quantity)) {
        error = "Too heavy.";
        return false;
    }
    const bool added = inventory.AddNew(itemRegistry, definitionId, quantity, error);
    Log(added ? "Inventory added " + definitionId + " x" + std::to_string(quantity) : "Inventory add failed: " + error);
    return added;
}

bool GameSession::EquipFromSlot(uint64_t inventorySlot) {
    TickEffectEndTimers(0.0);
    if (lanActionHook) {
        lanActionHook("equip", inventorySlot);
        return true;
    }
    // Slot numbers beyond the inventory must not wrap onto a real slot.
    const uint32_t slot =
        inventorySlot < kInventorySlotCount ? static_cast<uint32_t>(inventorySlot) : kInventorySlotCount;
    // Using a worn item takes it off.
    if (const ItemInstance* item = inventory.ItemAt(slot); item != nullptr && equipment.IsEquipped(item->id)) {
        for (const EquipmentEntry& entry : equipment.List()) {
            if (entry.id == item->id) return UnequipSlot(entry.slot);
        }
    }
    std::string error;
    if (!equipment.EquipFromInventory(slot, inventory, itemRegistry, error)) return ShowErrorNotice(error);
    AfterEquipmentChange();
    // An equipped item keeps its inventory slot, so it can still be read from there.
    CueSink(ItemSoundKey(itemRegistry.Find(inventory.ItemAt(slot)->definitionId)));
    statusMessage = "ITEM EQUIPPED";
    statusTimer = kItemNoticeSeconds;
    Log(statusMessage + " from inventory slot " + std::to_string(inventorySlot));
    return true;
}

bool GameSession::UnequipSlot(uint8_t slot) {
    TickEffectEndTimers(0.0);
    if (lanActionHook) {
        lanActionHook("unequip", slot);
        return true;
    }
    // Taken before the slot is emptied, when the item can still be looked up.
    const std::string cue = ItemSoundKey(EquippedItemDefinition(slot));
    std::string error;
    if (!equipment.UnequipSlot(slot, error)) return ShowErrorNotice(error);
    AfterEquipmentChange();
    CueSink(cue);
    statusMessage = "ITEM UNEQUIPPED";
    statusTimer = kItemNoticeSeconds;
    Log(statusMessage + " from " + EquipmentSlotName(slot));
    return true;
}

bool GameSession::IsQuestItem(uint64_t id) const {
    const ItemInstance* item = itemStore.Find(id);
    return item != nullptr && IsQuestDefinition(item->definitionId);
}

void GameSession::OnItemLeftInventory(uint64_t id) {
    // The follow-up would cancel the player's actions, so it runs only if Unequip reports a
    // change.
    if (equipment.Unequip(id)) AfterEquipmentChange();
}

// Call after the equipment has changed, since the spell and timer updates must see the new set.
void GameSession::AfterEquipmentChange() {
    // A strike begun with what was in hand does not land with what is now,
    // and the next one comes from the main hand.
    CancelPlayerActions();
    combat.handToggle = false;
    // A spell granted by an item that is no longer worn stops being selected.
    SpellSelection();
    // A worn constant effect starts or ends its channel.
    TickEffectEndTimers(0.0);
}

}  // namespace vantrel
