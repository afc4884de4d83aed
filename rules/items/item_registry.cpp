/*
 * Completes and admits single definitions, and runs the start-up build. Each definition is
 * completed on a copy before it is checked, so the validity rules judge the filled-in fields. The
 * build stacks defaults, override file and ranked variants in one registry and freezes it last,
 * since Define refuses everything afterwards.
 */
#include "rules/items/item_registry.h"

#include <algorithm>
#include <exception>

#include "core/definitions/object_definitions.h"
#include "rules/character/skills.h"

namespace vantrel {

bool ItemRegistry::Define(const ItemDefinition& definition, std::string& error) {
    ItemDefinition d = definition;
    // A profile is derived only when none was given: the iron sword's attack of 5 becomes a base
    // damage of 15. Capping attack first keeps the cast within int32_t, because validity is
    // checked only further down.
    if (d.category == kItemCategoryWeapon && !d.weaponProfile) {
        d.weaponProfile = WeaponProfile{};
        d.weaponProfile->baseDamage = static_cast<int32_t>(std::min<uint32_t>(d.attack, 1000000) + 10);
    }
    if (d.weaponProfile && (d.id == "dagger" || d.weaponProfile->weaponType == kWeaponTypeDagger)) {
        d.weaponProfile->weaponType = kWeaponTypeDagger;
        d.weaponProfile->governingSkill = kSkillSmallArms;
    }
    // A set armsStyle leaves the type alone, which is how a robe stays without an armour type.
    if (d.IsEquippableIn(kEquipmentSlotBody) && d.armorType == kArmorTypeNone && d.armsStyle.empty()) {
        d.armorType = kArmorTypeLight;
    }
    if (d.IsEquippableIn(kEquipmentSlotOffHand) && d.category == kItemCategoryArmour &&
        d.offHandKind == kOffHandNone) {
        d.offHandKind = kOffHandShield;
    }
    if (frozen_ || !d.IsValid() || definitions_.contains(d.id)) {
        error = "Invalid, duplicate or frozen item definition: " + d.id;
        return false;
    }
    const std::string id = d.id;
    definitions_.emplace(id, std::move(d));
    error.clear();
    return true;
}

const ItemDefinition* ItemRegistry::Find(std::string_view id) const { return FindById(definitions_, id); }

ItemRegistry BuildItemRegistry(const std::filesystem::path& itemsFile, const ItemLogSink& log) {
    ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    std::string error;
    const bool fileApplied = registry.LoadFile(itemsFile, error);
    if (!fileApplied) log(error);
    try {
        registry.AddRankedVariants();
        if (fileApplied) log("Items loaded: " + itemsFile.string());
    } catch (const std::exception& e) {
        // Only the file's numbers can break a variant; without them the
        // ladder is the one the compiled catalogue always gives.
        log(std::string(e.what()) + "; item defaults retained");
        registry = ItemRegistry::LoadCompiledDefaults();
        registry.AddRankedVariants();
    }
    registry.Freeze();
    return registry;
}

}  // namespace vantrel
