/*
 * Checks the item catalogue that is compiled into the program, before ranked variants are added
 * and before it is frozen. The tests read one shared registry, built on first use, through a
 * lookup that throws when an id is missing. Between them they pin the total count, a table of
 * equipment values, some weapon profiles, a sample of other items and the items that mirror the
 * flower catalogue. The expected numbers are written out here, so a deliberate change to the
 * catalogue has to be made in both places.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/catalogue/flower_catalogue.h"
#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

// The static is built on the first call and shared by the tests here. It is const, so no test can
// change what another one reads.
const ItemRegistry& Defaults() {
    static const ItemRegistry registry = ItemRegistry::LoadCompiledDefaults();
    return registry;
}

// A missing id becomes an exception that names it, which GoogleTest reports as a failure of the
// running test; dereferencing the null pointer would be undefined behaviour. The returned
// reference stays good because the registry behind it lives until the program exits.
const ItemDefinition& Item(const char* id) {
    const ItemDefinition* d = Defaults().Find(id);
    if (d == nullptr) throw std::runtime_error(std::string("missing ") + id);
    return *d;
}

TEST(CompiledItems, EveryDefinitionIsKeyedByItsIdAndValid) {
    // The defaults come back open so that a caller can still add to them, as GameItems() does with
    // the ranked variants before it freezes its own registry.
    EXPECT_FALSE(Defaults().IsFrozen());
    // 59 named items, 7 scrolls and the flowers.
    EXPECT_EQ(Defaults().size(), 66u + FlowerCatalogue().size());
    // The key and the id inside the definition are two separate values. If they differed, a lookup
    // could return an item that calls itself something else.
    for (const auto& [id, d] : Defaults()) {
        EXPECT_EQ(id, d.id);
        EXPECT_TRUE(d.IsValid()) << id;
    }
}

TEST(CompiledItems, FinalEquipmentTable) {
    struct Row {
        const char* id;
        int32_t category;
        uint8_t slot;
        int32_t value;
        float weight;
        float guard;
    };
    // A guard of 4 also stands on the torch, rings, cape and amulets, so a non-zero guard does not
    // mark a weapon or a shield. Variants can differ from their base in a single number:
    // sword_fire costs 120 against 30 for iron_sword, and shield_green guards 10 against 8 for
    // wooden_shield.
    const Row rows[] = {
        {"iron_sword", kItemCategoryWeapon, kEquipmentSlotMainHand, 30, 5.0f, 4.0f},
        {"dagger", kItemCategoryWeapon, kEquipmentSlotMainHand, 10, 1.0f, 4.0f},
        {"greatsword", kItemCategoryWeapon, kEquipmentSlotMainHand, 65, 8.0f, 7.0f},
        {"bow", kItemCategoryWeapon, kEquipmentSlotMainHand, 40, 2.0f, 4.0f},
        {"mace", kItemCategoryWeapon, kEquipmentSlotMainHand, 30, 5.0f, 6.0f},
        {"axe", kItemCategoryWeapon, kEquipmentSlotMainHand, 30, 5.0f, 5.0f},
        {"greatmace", kItemCategoryWeapon, kEquipmentSlotMainHand, 65, 8.0f, 9.0f},
        {"greataxe", kItemCategoryWeapon, kEquipmentSlotMainHand, 65, 8.0f, 8.0f},
        {"sword_gold", kItemCategoryWeapon, kEquipmentSlotMainHand, 30, 5.0f, 4.0f},
        {"sword_cool", kItemCategoryWeapon, kEquipmentSlotMainHand, 30, 5.0f, 4.0f},
        {"sword_fire", kItemCategoryWeapon, kEquipmentSlotMainHand, 120, 5.0f, 4.0f},
        {"leather_armour", kItemCategoryArmour, kEquipmentSlotBody, 25, 8.0f, 4.0f},
        {"leather_dark", kItemCategoryArmour, kEquipmentSlotBody, 25, 8.0f, 4.0f},
        {"leather_green", kItemCategoryArmour, kEquipmentSlotBody, 25, 8.0f, 4.0f},
        {"body_clothes", kItemCategoryArmour, kEquipmentSlotBody, 25, 1.0f, 4.0f},
        {"robe_blue", kItemCategoryArmour, kEquipmentSlotBody, 25, 1.0f, 4.0f},
        {"robe_green", kItemCategoryArmour, kEquipmentSlotBody, 25, 1.0f, 4.0f},
        {"robe_red", kItemCategoryArmour, kEquipmentSlotBody, 25, 1.0f, 4.0f},
        {"steel_armour", kItemCategoryArmour, kEquipmentSlotBody, 70, 12.0f, 4.0f},
        {"steel_bronze", kItemCategoryArmour, kEquipmentSlotBody, 70, 12.0f, 4.0f},
        {"steel_dark", kItemCategoryArmour, kEquipmentSlotBody, 70, 12.0f, 4.0f},
        {"wooden_shield", kItemCategoryArmour, kEquipmentSlotOffHand, 15, 3.0f, 8.0f},
        {"shield_green", kItemCategoryArmour, kEquipmentSlotOffHand, 15, 3.0f, 10.0f},
        {"torch", kItemCategoryMiscellaneous, kEquipmentSlotOffHand, 3, 0.5f, 4.0f},
        {"ring", kItemCategoryMiscellaneous, kEquipmentSlotRing, 10, 0.2f, 4.0f},
        {"cape", kItemCategoryMiscellaneous, kEquipmentSlotCape, 10, 0.2f, 4.0f},
        {"amulet", kItemCategoryMiscellaneous, kEquipmentSlotAmulet, 10, 0.2f, 4.0f},
        {"ring_ward", kItemCategoryMiscellaneous, kEquipmentSlotRing, 120, 0.2f, 4.0f},
        {"ring_healing", kItemCategoryMiscellaneous, kEquipmentSlotRing, 120, 0.2f, 4.0f},
        {"amulet_open", kItemCategoryMiscellaneous, kEquipmentSlotAmulet, 120, 0.2f, 4.0f},
    };
    // EXPECT with the id attached lets one run report each wrong row instead of stopping at the
    // first.
    for (const Row& r : rows) {
        const ItemDefinition& d = Item(r.id);
        EXPECT_EQ(d.category, r.category) << r.id;
        EXPECT_EQ(d.equipmentSlot, r.slot) << r.id;
        EXPECT_EQ(d.value, r.value) << r.id;
        EXPECT_FLOAT_EQ(d.weight, r.weight) << r.id;
        EXPECT_FLOAT_EQ(d.guard, r.guard) << r.id;
        // Stacking is no column because the answer is the same for each row: a worn slot holds one
        // instance, and a ring marked stackable fails IsValid().
        EXPECT_FALSE(d.stackable) << r.id;
    }
    // Enchantment, armour type and off-hand kind concern only some of the rows, so they are
    // sampled here and not given columns.
    EXPECT_EQ(Item("sword_fire").enchantmentId, "fire_strike");
    EXPECT_EQ(Item("ring_ward").enchantmentId, "ward_constant");
    EXPECT_EQ(Item("amulet_open").enchantmentId, "opening_use");
    EXPECT_EQ(Item("steel_dark").armorType, kArmorTypeHeavy);
    EXPECT_EQ(Item("leather_green").armorType, kArmorTypeLight);
    EXPECT_EQ(Item("torch").offHandKind, kOffHandTorch);
    EXPECT_EQ(Item("shield_green").offHandKind, kOffHandShield);
}

TEST(CompiledItems, WeaponProfilesAfterTheOverrideTexts) {
    // The profile is optional, and reading an empty one is undefined. These lines rely on the
    // rule, checked for each definition by the first test, that a weapon without a profile is not
    // valid.
    const WeaponProfile& dagger = *Item("dagger").weaponProfile;
    EXPECT_EQ(dagger.weaponType, kWeaponTypeDagger);
    EXPECT_EQ(dagger.baseDamage, 8);
    EXPECT_FLOAT_EQ(dagger.reach, 1.8f);
    EXPECT_EQ(dagger.governingSkill, 23);
    EXPECT_FLOAT_EQ(dagger.powerChargeTime, 0.5f);

    // Compares with the defaults themselves, not with numbers, so it does not notice when the
    // defaults and the iron sword change together.
    EXPECT_EQ(*Item("iron_sword").weaponProfile, WeaponProfile{});
    EXPECT_EQ(Item("iron_sword").attack, 5u);

    // Only four timings differ from the defaults, so the equality also pins the axe's damage,
    // reach and skill to them. The power times keep the rules of IsValid(): 0.42 is not below
    // 0.22, and 0.65 is above 0.26.
    WeaponProfile axe;
    axe.attackTime = 0.22f;
    axe.recoveryTime = 0.26f;
    axe.powerAttackTime = 0.42f;
    axe.powerRecoveryTime = 0.65f;
    EXPECT_EQ(*Item("axe").weaponProfile, axe);

    const WeaponProfile& greatmace = *Item("greatmace").weaponProfile;
    EXPECT_EQ(greatmace.handedness, kHandednessTwoHandedMelee);
    EXPECT_EQ(greatmace.baseDamage, 24);
    EXPECT_EQ(greatmace.governingSkill, 16);
    EXPECT_FLOAT_EQ(greatmace.powerRecoveryTime, 1.05f);
    EXPECT_EQ(Item("greatmace").model, "twohanded_mace");

    const WeaponProfile& bow = *Item("bow").weaponProfile;
    EXPECT_EQ(bow.handedness, kHandednessTwoHandedRanged);
    EXPECT_EQ(bow.baseDamage, 18);
    EXPECT_EQ(bow.governingSkill, 17);
    // Ammunition is named by item id, so this text has to match the key of the arrow item looked
    // up in the next test.
    EXPECT_EQ(bow.ammunitionId, "arrow");
}

TEST(CompiledItems, OtherItemsAndLooks) {
    // A robe sits on the body slot and has the armour category, yet carries no armour points and
    // no armour type. Define() picks that type from the "robe" arms style.
    const ItemDefinition& robe = Item("robe_red");
    EXPECT_EQ(robe.armour, 0u);
    EXPECT_EQ(robe.armorType, kArmorTypeNone);
    EXPECT_EQ(robe.armsStyle, "robe");
    EXPECT_EQ(robe.tint, "red");

    // at(0) throws on an empty list, so a scroll that lost its effect fails here instead of
    // reading out of bounds.
    EXPECT_EQ(Item("scroll_open").useEffects.at(0).kind, kEffectKindOpen);
    EXPECT_EQ(Item("scroll_open").useEffects.at(0).magnitude, 100);
    EXPECT_EQ(Item("scroll_healing").name, "Scroll of Healing");
    EXPECT_EQ(Item("scroll_fireball").name, "Scroll of Fireball");
    EXPECT_EQ(Item("scroll_frost").name, "Scroll of Frost");
    EXPECT_EQ(Item("scroll_frost").maxStack, 20u);

    EXPECT_EQ(Item("gold").maxStack, 1000000u);
    EXPECT_FLOAT_EQ(Item("gold").weight, 0.0f);
    EXPECT_EQ(Item("arrow").maxStack, 999u);
    EXPECT_EQ(Item("bread").category, kItemCategoryConsumable);
    EXPECT_FLOAT_EQ(Item("bread").foodRestore, 25.0f);
    EXPECT_EQ(Item("bear_meat").category, kItemCategoryConsumable);
    EXPECT_EQ(Item("meat").value, 4);
    EXPECT_FLOAT_EQ(Item("hide").weight, 2.0f);
    EXPECT_EQ(Item("mana_potion").potionKind, kPotionMana);
    EXPECT_TRUE(Item("lock_key").isKey);
    EXPECT_EQ(Item("quest_papers").value, 0);
    EXPECT_EQ(Item("quest_parcel").name, "Parcel [Quest Item]");
}

TEST(CompiledItems, EveryFlowerIsAnItem) {
    // ASSERT stops the test on a wrong count. Without it an empty catalogue would pass, since the
    // loop would check nothing.
    ASSERT_EQ(FlowerCatalogue().size(), 96u);
    for (const FlowerVariant& flower : FlowerCatalogue()) {
        const ItemDefinition& d = Item(flower.item_id);
        EXPECT_EQ(d.name, flower.display_name);
        EXPECT_EQ(d.description, std::string("Harvested ") + flower.display_name +
                                     ". An ordinary flower; species and blossom colour identify offerings precisely.");
        EXPECT_EQ(d.category, kItemCategoryMiscellaneous);
        EXPECT_TRUE(d.stackable);
        EXPECT_EQ(d.maxStack, 99u);
        EXPECT_EQ(d.value, 2);
        EXPECT_FLOAT_EQ(d.weight, 0.03f);
    }
}

}  // namespace
}  // namespace vantrel
