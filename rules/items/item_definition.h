#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/items/weapon_profile.h"
#include "rules/magic/spell_effects.h"

namespace vantrel {

enum ItemCategory : int32_t {
    kItemCategoryWeapon = 0,
    kItemCategoryArmour = 1,
    kItemCategoryConsumable = 2,
    kItemCategoryMiscellaneous = 3,
};

// Where an item is worn or held. Definitions name kEquipmentSlotRing for every
// ring; the second ring slot exists only in Equipment.
enum EquipmentSlot : uint8_t {
    kEquipmentSlotMainHand = 0,
    kEquipmentSlotBody = 1,
    kEquipmentSlotOffHand = 2,
    kEquipmentSlotRing = 3,
    kEquipmentSlotSecondRing = 4,
    kEquipmentSlotCape = 5,
    kEquipmentSlotAmulet = 6,
};

inline constexpr uint32_t kEquipmentSlotCount = 7;

enum ArmorType : int32_t {
    kArmorTypeNone = 0,  // clothing and robes, or not body armour
    kArmorTypeLight = 1,
    kArmorTypeHeavy = 2,
};

enum OffHandKind : int32_t {
    kOffHandNone = 0,
    kOffHandShield = 1,
    kOffHandTorch = 2,
};

enum PotionKind : int32_t {
    kPotionNone = 0,
    kPotionHealth = 1,
    kPotionStamina = 2,  // restores fatigue
    kPotionMana = 3,
};

// One kind of item, named by a lower-case id ("iron_sword"). Plain value;
// the registry holds the one copy everybody reads.
struct ItemDefinition {
    std::string id;           // 1 to 64 of 0-9, "_", a-z
    std::string name;         // 1 to 48 printable ASCII
    std::string description;  // 1 to 240 printable ASCII
    int32_t category = kItemCategoryMiscellaneous;  // ItemCategory
    bool stackable = false;
    uint32_t maxStack = 1;    // exactly 1 unless stackable
    std::optional<uint8_t> equipmentSlot;  // EquipmentSlot; absent: cannot be equipped
    uint32_t attack = 0;      // 0 to 1000
    uint32_t armour = 0;      // 0 to 1000
    int32_t value = 1;        // gold, 0 to 1000000
    float weight = 1.0f;      // 0 to 100000
    float foodRestore = 0.0f; // hunger restored when eaten, 0 to 100
    std::optional<WeaponProfile> weaponProfile;  // present exactly for weapons
    int32_t armorType = kArmorTypeNone;          // ArmorType
    int32_t offHandKind = kOffHandNone;          // OffHandKind
    std::vector<SpellEffect> useEffects;         // applied once on use (scrolls)
    std::string enchantmentId;                   // an EnchantmentDefinition id, or empty
    bool isKey = false;       // instances carry the number of the lock they open
    std::string armsStyle;    // first-person arms: "bare", "robe", "light_armor", "heavy_armor"
    std::string model;        // look family: "sword", "shield", "mace", "axe", ...
    std::string tint = "original";  // "original", "green", "red", "neutral", "gold", "cool"
    int32_t potionKind = kPotionNone;  // PotionKind
    float guard = 4.0f;       // blocking strength, 0 to 1000
    uint32_t rank = 0;        // 0 ordinary, 1 to 5 ranked variants
    std::string rankFamily;   // family word of a ranked variant ("sword", "light", ...)

    bool IsEquippable() const { return equipmentSlot.has_value(); }
    bool IsEquippableIn(uint8_t slot) const { return equipmentSlot == slot; }

    // Every item rule of the game; answers only. See item_definition.cpp for
    // the rules in the order they are checked.
    bool IsValid() const;

    friend bool operator==(const ItemDefinition&, const ItemDefinition&) = default;
};

// The bit (ItemClass) an equippable definition occupies in an enchantment's
// allowed item classes: weapon, else shield, else by slot.
int32_t EnchantmentItemClassOf(const ItemDefinition& definition);

// "Weapon", "Armour", "Consumable", "Miscellaneous"; "Unknown" otherwise.
std::string_view ItemCategoryName(int32_t category);

// True for 1 to 64 characters, each 0-9, "_" or a-z.
bool IsValidItemId(std::string_view id);

}  // namespace vantrel
