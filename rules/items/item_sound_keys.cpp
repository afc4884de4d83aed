// Sound keys of items and weapons.
#include "rules/items/item_sound_keys.h"

namespace vantrel {
namespace {

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// Quest parcels: ids that begin with "quest_" are bound to their contract.
bool IsContractBound(const ItemDefinition& definition) { return definition.id.rfind("quest_", 0) == 0; }

}  // namespace

std::string ItemSoundKey(const ItemDefinition* definition) {
    if (definition == nullptr) return "item.misc";
    if (definition->potionKind != kPotionNone) return "item.potion";
    if (!definition->useEffects.empty() || Contains(definition->id, "book")) return "item.book";
    if (definition->weaponProfile || definition->armorType == kArmorTypeHeavy || IsContractBound(*definition)) {
        return "item.metal";
    }
    if (definition->equipmentSlot) return "item.cloth";
    return "item.misc";
}

std::string WeaponSoundKey(const ItemDefinition* definition) {
    if (definition == nullptr || !definition->weaponProfile) return "fist";
    // The held visual of a weapon is its look family, `model`.
    if (Contains(definition->model, "axe") || Contains(definition->id, "axe")) return "axe";
    if (Contains(definition->model, "mace") || Contains(definition->id, "mace") || Contains(definition->id, "hammer")) {
        return "mace";
    }
    switch (definition->weaponProfile->weaponType) {
        case kWeaponTypeDagger: return "dagger";
        case kWeaponTypeGreatsword: return "twohand";
        case kWeaponTypeBow: return "bow";
        case kWeaponTypeUnarmed: return "fist";
        default: return "sword";
    }
}

}  // namespace vantrel
