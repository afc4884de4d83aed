/*
 * Tests when a weapon profile or an item definition counts as valid, and what the registry does
 * with a definition handed to it. Validity is tested with tables of small changes to objects that
 * are otherwise valid, each with the answer expected. The Define() tests leave fields out or set
 * them wrong, then read back what the registry filled in or corrected before storing the item. A
 * refused definition has to leave the stored ones as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "rules/items/item_registry.h"

namespace vantrel {
namespace {

// The three texts are all that a valid item needs beyond the defaults. It has no equipment slot,
// so the other two builders start from it and add their own.
ItemDefinition Misc(const char* id = "thing") {
    ItemDefinition d;
    d.id = id;
    d.name = "Thing";
    d.description = "A thing.";
    return d;
}

// The smallest item that can be worn: a ring needs its slot and nothing else, and armour points on
// it are refused.
ItemDefinition Ring() {
    ItemDefinition d = Misc("plain_ring");
    d.equipmentSlot = kEquipmentSlotRing;
    return d;
}

// Category, slot and profile belong together on a weapon. Cases below break one of the three at a
// time, and each time the item becomes invalid.
ItemDefinition Sword() {
    ItemDefinition d = Misc("test_sword");
    d.category = kItemCategoryWeapon;
    d.equipmentSlot = kEquipmentSlotMainHand;
    d.weaponProfile = WeaponProfile{};
    return d;
}

TEST(WeaponProfile, ValidityRules) {
    EXPECT_TRUE(WeaponProfile{}.IsValid());
    struct Case {
        const char* what;
        // Edits a default profile, which is valid, so a refusal comes from the change that the
        // case names.
        std::function<void(WeaponProfile&)> change;
        bool valid;
    };
    // Type and handedness have to agree: a bow type alone or a ranged grip alone is refused, and
    // the two together pass. The limits are inclusive, so damage 1000 and reach 10 pass while 1001
    // and 10.5 fail. A power swing may be as quick as a normal one but not quicker, whereas its
    // recovery has to be strictly longer. NaN needs a case of its own because it compares false
    // with any limit, and a test for "too small or too large" alone would let it through.
    const Case cases[] = {
        {"unarmed type", [](WeaponProfile& p) { p.weaponType = 0; }, true},
        {"type 5", [](WeaponProfile& p) { p.weaponType = 5; }, false},
        {"negative type", [](WeaponProfile& p) { p.weaponType = -1; }, false},
        {"handedness 3", [](WeaponProfile& p) { p.handedness = 3; }, false},
        {"bow held one-handed", [](WeaponProfile& p) { p.weaponType = kWeaponTypeBow; }, false},
        {"ranged sword", [](WeaponProfile& p) { p.handedness = kHandednessTwoHandedRanged; }, false},
        {"bow", [](WeaponProfile& p) { p.weaponType = 4; p.handedness = 2; }, true},
        {"damage 0", [](WeaponProfile& p) { p.baseDamage = 0; }, false},
        {"damage 1000", [](WeaponProfile& p) { p.baseDamage = 1000; }, true},
        {"damage 1001", [](WeaponProfile& p) { p.baseDamage = 1001; }, false},
        {"unknown skill 99", [](WeaponProfile& p) { p.governingSkill = 99; }, false},
        {"legacy skill 6", [](WeaponProfile& p) { p.governingSkill = 6; }, false},
        {"reach 10", [](WeaponProfile& p) { p.reach = 10.0f; }, true},
        {"reach 10.5", [](WeaponProfile& p) { p.reach = 10.5f; }, false},
        {"zero attack time", [](WeaponProfile& p) { p.attackTime = 0.0f; }, false},
        {"lifetime 100", [](WeaponProfile& p) { p.projectileLifetime = 100.0f; }, true},
        {"speed 101", [](WeaponProfile& p) { p.projectileSpeed = 101.0f; }, false},
        {"NaN draw time", [](WeaponProfile& p) { p.fullDrawTime = std::nanf(""); }, false},
        {"power multiplier 0.9", [](WeaponProfile& p) { p.powerMultiplier = 0.9f; }, false},
        {"power multiplier 10", [](WeaponProfile& p) { p.powerMultiplier = 10.0f; }, true},
        {"power swing quicker", [](WeaponProfile& p) { p.powerAttackTime = 0.1f; }, false},
        {"power swing as quick", [](WeaponProfile& p) { p.powerAttackTime = p.attackTime; }, true},
        {"power recovery equal", [](WeaponProfile& p) { p.powerRecoveryTime = p.recoveryTime; }, false},
        {"min draw 0", [](WeaponProfile& p) { p.minDrawDamage = 0.0f; }, false},
        {"min draw 1", [](WeaponProfile& p) { p.minDrawDamage = 1.0f; }, true},
    };
    for (const Case& c : cases) {
        // A new profile for each case keeps the changes from piling up.
        WeaponProfile p;
        c.change(p);
        EXPECT_EQ(p.IsValid(), c.valid) << c.what;
    }
}

TEST(ItemDefinition, ValidityRules) {
    struct Case {
        const char* what;
        // Returns a whole definition instead of editing one, because the cases start from
        // different builders.
        std::function<ItemDefinition()> make;
        bool valid;
    };
    // Some fields are allowed only beside others: attack points need an equipment slot, an armour
    // type needs the body slot, and an enchantment needs an item that can be worn. An enchantment
    // also has to suit the item, so fire_strike is refused on a ring although sword_fire carries
    // it. In the text cases the hex escapes stand last in their literals, because such an escape
    // would swallow any hex digits that followed it.
    const Case cases[] = {
        {"plain item", [] { return Misc(); }, true},
        {"value -1", [] { auto d = Misc(); d.value = -1; return d; }, false},
        {"value 1000001", [] { auto d = Misc(); d.value = 1000001; return d; }, false},
        {"weight 100001", [] { auto d = Misc(); d.weight = 100001.0f; return d; }, false},
        {"infinite food", [] { auto d = Misc(); d.foodRestore = INFINITY; return d; }, false},
        {"id of 64", [] { auto d = Misc(); d.id = std::string(64, 'a'); return d; }, true},
        {"id of 65", [] { auto d = Misc(); d.id = std::string(65, 'a'); return d; }, false},
        {"upper-case id", [] { return Misc("Thing"); }, false},
        {"hyphen in id", [] { return Misc("a-b"); }, false},
        {"space in id", [] { return Misc("a b"); }, false},
        {"name of 49", [] { auto d = Misc(); d.name = std::string(49, 'n'); return d; }, false},
        {"tab in name", [] { auto d = Misc(); d.name = "A\tB"; return d; }, false},
        {"byte 0x7F in name", [] { auto d = Misc(); d.name = "A\x7F"; return d; }, false},
        {"byte 0xE9 in description", [] { auto d = Misc(); d.description = "caf\xE9"; return d; }, false},
        {"empty description", [] { auto d = Misc(); d.description.clear(); return d; }, false},
        {"unstackable with maxStack 2", [] { auto d = Misc(); d.maxStack = 2; return d; }, false},
        {"stackable with maxStack 0", [] { auto d = Misc(); d.stackable = true; d.maxStack = 0; return d; }, false},
        {"guard 1001", [] { auto d = Misc(); d.guard = 1001.0f; return d; }, false},
        {"category 4", [] { auto d = Misc(); d.category = 4; return d; }, false},
        {"category -1", [] { auto d = Misc(); d.category = -1; return d; }, false},
        {"attack without a slot", [] { auto d = Misc(); d.attack = 1; return d; }, false},
        {"armour type without body slot", [] { auto d = Misc(); d.armorType = 1; return d; }, false},
        {"ring", [] { return Ring(); }, true},
        {"ring with armour 1", [] { auto d = Ring(); d.armour = 1; return d; }, false},
        {"stackable ring", [] { auto d = Ring(); d.stackable = true; return d; }, false},
        {"slot 7", [] { auto d = Misc(); d.equipmentSlot = 7; return d; }, false},
        {"weapon without profile", [] { auto d = Sword(); d.weaponProfile.reset(); return d; }, false},
        {"profile on armour", [] { auto d = Sword(); d.category = kItemCategoryArmour; return d; }, false},
        {"weapon on body slot", [] { auto d = Sword(); d.equipmentSlot = kEquipmentSlotBody; return d; }, false},
        {"off-hand non-armour without kind",
         [] { auto d = Misc(); d.equipmentSlot = kEquipmentSlotOffHand; return d; }, false},
        {"key", [] { auto d = Misc(); d.isKey = true; return d; }, true},
        {"stackable key",
         [] { auto d = Misc(); d.isKey = true; d.stackable = true; d.maxStack = 5; return d; }, false},
        {"scroll",
         [] {
             auto d = Misc();
             // A consumable with a use effect needs no equipment slot to be valid.
             d.category = kItemCategoryConsumable;
             d.useEffects = {{kEffectKindHeal, 10, 0.0f, 0.0f, kSpellTargetSelf}};
             return d;
         },
         true},
        {"scroll with an enchantment",
         [] {
             auto d = Misc();
             d.category = kItemCategoryConsumable;
             d.useEffects = {{kEffectKindHeal, 10, 0.0f, 0.0f, kSpellTargetSelf}};
             // The rest of the item equals the accepted scroll above, so this one field is what
             // makes it invalid.
             d.enchantmentId = "healing_use";
             return d;
         },
         false},
        {"enchanted ring", [] { auto d = Ring(); d.enchantmentId = "ward_constant"; return d; }, true},
        {"ring with a weapons-only enchantment",
         [] { auto d = Ring(); d.enchantmentId = "fire_strike"; return d; }, false},
        {"unknown enchantment", [] { auto d = Ring(); d.enchantmentId = "nothing"; return d; }, false},
        {"enchanted but not equippable", [] { auto d = Misc(); d.enchantmentId = "ward_constant"; return d; }, false},
        {"enchanted sword", [] { auto d = Sword(); d.enchantmentId = "rank_3_5"; return d; }, true},
    };
    // The case name is printed with a failure, since the two booleans alone would not tell which
    // rule broke.
    for (const Case& c : cases) EXPECT_EQ(c.make().IsValid(), c.valid) << c.what;
}

TEST(ItemRegistryDefine, FillsInWhatFollowsFromTheOtherFields) {
    ItemRegistry registry;
    // Starts with text in it to show that a successful Define() clears the message.
    std::string error = "stale";

    ItemDefinition club = Sword();
    club.id = "club";
    // A weapon without a profile is invalid, so the registry has to supply one before it checks.
    // It takes the default profile and derives the damage from the attack points: attack 5 gives a
    // base damage of 15.
    club.weaponProfile.reset();
    club.attack = 5;
    ASSERT_TRUE(registry.Define(club, error));
    EXPECT_EQ(error, "");
    // Read back through Find() because the filled-in values are in the registry's copy, not in
    // `club`.
    EXPECT_EQ(registry.Find("club")->weaponProfile, (WeaponProfile{.baseDamage = 15}));

    ItemDefinition dagger = Sword();
    // The id "dagger" wins over the profile. The item arrives as a two-handed greatsword and is
    // stored with the dagger type and skill 23.
    dagger.id = "dagger";
    dagger.weaponProfile->weaponType = kWeaponTypeGreatsword;
    dagger.weaponProfile->handedness = kHandednessTwoHandedMelee;
    ASSERT_TRUE(registry.Define(dagger, error));
    EXPECT_EQ(registry.Find("dagger")->weaponProfile->weaponType, kWeaponTypeDagger);
    EXPECT_EQ(registry.Find("dagger")->weaponProfile->governingSkill, 23);

    ItemDefinition knife = Sword();
    knife.id = "knife";
    // Here the id means nothing special; the dagger type alone is enough to set skill 23.
    knife.weaponProfile->weaponType = kWeaponTypeDagger;
    ASSERT_TRUE(registry.Define(knife, error));
    EXPECT_EQ(registry.Find("knife")->weaponProfile->governingSkill, 23);

    ItemDefinition jerkin = Misc("jerkin");
    jerkin.category = kItemCategoryArmour;
    jerkin.equipmentSlot = kEquipmentSlotBody;
    // Body armour that names no armour type is stored as light.
    ASSERT_TRUE(registry.Define(jerkin, error));
    EXPECT_EQ(registry.Find("jerkin")->armorType, kArmorTypeLight);

    // Copied from the local object, which does not have the type that the registry filled in. Only
    // the id and the arms style differ from the jerkin, so the style alone changes the result to
    // no armour type.
    ItemDefinition robe = jerkin;
    robe.id = "robe";
    robe.armsStyle = "robe";
    ASSERT_TRUE(registry.Define(robe, error));
    EXPECT_EQ(registry.Find("robe")->armorType, kArmorTypeNone);

    ItemDefinition buckler = Misc("buckler");
    buckler.category = kItemCategoryArmour;
    buckler.equipmentSlot = kEquipmentSlotOffHand;
    // Armour in the off hand becomes a shield when no kind is given. An off-hand item of another
    // category has to name its kind, or it is invalid.
    ASSERT_TRUE(registry.Define(buckler, error));
    EXPECT_EQ(registry.Find("buckler")->offHandKind, kOffHandShield);
}

TEST(ItemRegistryDefine, RefusesInvalidDuplicateAndFrozenWithOneMessage) {
    ItemRegistry registry;
    std::string error;
    ItemDefinition first = Misc("vase");
    ASSERT_TRUE(registry.Define(first, error));

    // Valid by itself and with another name, so only the taken id can cause the refusal. The name
    // read back shows that the first definition was not overwritten.
    ItemDefinition second = Misc("vase");
    second.name = "Other";
    EXPECT_FALSE(registry.Define(second, error));
    EXPECT_EQ(error, "Invalid, duplicate or frozen item definition: vase");
    EXPECT_EQ(registry.Find("vase")->name, "Thing");

    EXPECT_FALSE(registry.Define(Misc("Bad-Id"), error));
    EXPECT_EQ(error, "Invalid, duplicate or frozen item definition: Bad-Id");

    // "late" is valid and new, so freezing alone refuses it. The size of 1 afterwards shows that
    // none of the three refused items was stored.
    registry.Freeze();
    EXPECT_FALSE(registry.Define(Misc("late"), error));
    EXPECT_EQ(error, "Invalid, duplicate or frozen item definition: late");
    EXPECT_EQ(registry.size(), 1u);
}

TEST(ItemCategoryName, NamesAndUnknown) {
    EXPECT_EQ(ItemCategoryName(0), "Weapon");
    EXPECT_EQ(ItemCategoryName(1), "Armour");
    EXPECT_EQ(ItemCategoryName(2), "Consumable");
    EXPECT_EQ(ItemCategoryName(3), "Miscellaneous");
    // 4 and -1 lie just outside the known range of 0 to 3 and still have to give a text. The
    // category is a signed number, so a negative value can reach this function.
    EXPECT_EQ(ItemCategoryName(4), "Unknown");
    EXPECT_EQ(ItemCategoryName(-1), "Unknown");
}

}  // namespace
}  // namespace vantrel
