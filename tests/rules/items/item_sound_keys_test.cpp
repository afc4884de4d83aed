/*
 * Checks which sound name the rules pick for an item being handled, for a weapon and for a spell
 * effect. Two small builders make definitions that carry just the fields a rule looks at, so no
 * registry is loaded. The item and weapon tests run tables of definition and expected key, where
 * some entries satisfy more than one rule and so pin the order in which the rules are tried. The
 * spell test calls the mapping directly with effect kinds.
 */
#include "rules/items/item_sound_keys.h"

#include <gtest/gtest.h>

#include "rules/magic/spell_effects.h"
#include "rules/magic/spell_sound_name.h"

namespace vantrel {
namespace {

ItemDefinition SoundItem(const char* id) {
    ItemDefinition definition;
    definition.id = id;
    return definition;
}

ItemDefinition Weapon(const char* id, int32_t type, const char* model = "") {
    ItemDefinition definition = SoundItem(id);
    // The profile has to be created before its type is written, since weaponProfile is an optional
    // and dereferencing an empty one is undefined.
    definition.weaponProfile = WeaponProfile{};
    definition.weaponProfile->weaponType = type;
    definition.model = model;
    return definition;
}

TEST(ItemSoundKey, FirstMatchingRuleWins) {
    ItemDefinition potion = SoundItem("minor_health");
    potion.potionKind = kPotionHealth;
    ItemDefinition scroll = SoundItem("scroll_of_fire");
    scroll.useEffects.push_back({});
    ItemDefinition heavy = SoundItem("plate");
    heavy.armorType = kArmorTypeHeavy;
    // Shares the robe's body slot yet expects metal, so the heavy armour rule has to come before
    // the cloth one.
    heavy.equipmentSlot = kEquipmentSlotBody;
    ItemDefinition robe = SoundItem("robe");
    robe.equipmentSlot = kEquipmentSlotBody;
    const ItemDefinition sword = Weapon("iron_sword", kWeaponTypeSword);
    const ItemDefinition parcel = SoundItem("quest_parcel");
    const ItemDefinition book = SoundItem("old_book");
    const ItemDefinition goods = SoundItem("trade_goods");
    const std::pair<const ItemDefinition*, const char*> cases[] = {
        {nullptr, "item.misc"}, {&potion, "item.potion"}, {&scroll, "item.book"},  {&book, "item.book"},
        {&sword, "item.metal"}, {&heavy, "item.metal"},   {&parcel, "item.metal"}, {&robe, "item.cloth"},
        {&goods, "item.misc"},
    };
    // A null item is a valid argument here, so the failure text must not read its id.
    for (const auto& [item, key] : cases) EXPECT_EQ(ItemSoundKey(item), key) << (item ? item->id : "none");
}

TEST(WeaponSoundKey, ModelAndIdWordsComeBeforeTheWeaponType) {
    const ItemDefinition notWeapon = SoundItem("ring");
    // Typed as a sword but expected to give mace, because the word in the id decides first. The
    // axe and mace entries do the same through the model: woodsman is a greatsword by type and
    // still sounds as an axe.
    const ItemDefinition hammer = Weapon("war_hammer", kWeaponTypeSword);
    const ItemDefinition bow = Weapon("long_bow", kWeaponTypeBow);
    const ItemDefinition axe = Weapon("woodsman", kWeaponTypeGreatsword, "twohanded_axe");
    const ItemDefinition mace = Weapon("flail", kWeaponTypeSword, "mace");
    const ItemDefinition dagger = Weapon("dirk", kWeaponTypeDagger);
    const ItemDefinition great = Weapon("claymore", kWeaponTypeGreatsword);
    const ItemDefinition fist = Weapon("gauntlet", kWeaponTypeUnarmed);
    const ItemDefinition sword = Weapon("sabre", kWeaponTypeSword);
    const std::pair<const ItemDefinition*, const char*> cases[] = {
        {nullptr, "fist"}, {&notWeapon, "fist"}, {&hammer, "mace"}, {&bow, "bow"},   {&axe, "axe"},
        {&mace, "mace"},   {&dagger, "dagger"},  {&great, "twohand"}, {&fist, "fist"}, {&sword, "sword"},
    };
    for (const auto& [item, key] : cases) EXPECT_EQ(WeaponSoundKey(item), key) << (item ? item->id : "none");
}

TEST(SpellSchoolSoundName, NamesTheFiveSchoolsAndAlterationForTheRest) {
    EXPECT_EQ(SpellSchoolSoundName(kEffectKindFireball), "fire");
    EXPECT_EQ(SpellSchoolSoundName(kEffectKindHeal), "heal");
    EXPECT_EQ(SpellSchoolSoundName(kEffectKindOpen), "open");
    EXPECT_EQ(SpellSchoolSoundName(kEffectKindLightning), "lightning");
    EXPECT_EQ(SpellSchoolSoundName(kEffectKindFrost), "frost");
    for (int32_t kind : {kEffectKindLevitation, kEffectKindSlowfall, kEffectKindSummon, kEffectKindWard,
                         kEffectKindInvisibility, kEffectKindFeather, kEffectKindWaterBreathing}) {
        EXPECT_EQ(SpellSchoolSoundName(kind), "alteration") << kind;
    }
}

}  // namespace
}  // namespace vantrel
