// The item catalogue compiled into the program: what the game has before any
// data file is read. Part of it is written as override texts, applied through
// the same parser as data/items.hm at fixed points of the sequence.

#include <sstream>
#include <stdexcept>

#include "rules/items/item_registry.h"
#include "rules/magic/spells.h"

namespace vantrel {
namespace {

// Define gives the dagger a base damage of 10 (attack 0 plus 10); this text lowers it to 8 and
// sets its reach and timings. Profile fields without a line here keep their defaults.
constexpr const char* kWeaponDefaults =
    "[dagger]\n"
    "weaponType=dagger\n"
    "baseDamage=8\n"
    "reach=1.8\n"
    "attackTime=0.1\n"
    "recoveryTime=0.15\n"
    "powerAttackTime=0.2\n"
    "powerRecoveryTime=0.4\n"
    "powerChargeTime=0.5\n";

// Replaces the value and weight the items were first defined with: meat goes from value 1 and
// weight 1 to 4 and 1.5, and bread gains its food. Every section must name an item defined by
// then, because one unknown id refuses the whole text.
constexpr const char* kEconomicDefaults =
    "[meat]\nvalue=4\nweight=1.5\n"
    "[hide]\nvalue=8\nweight=2\n"
    "[ectoplasm]\nvalue=15\nweight=0.5\n"
    "[iron_sword]\nvalue=30\nweight=5\n"
    "[leather_armour]\nvalue=25\nweight=8\n"
    "[health_potion]\nvalue=8\nweight=0.5\n"
    "[dagger]\nvalue=10\nweight=1\n"
    "[wooden_shield]\nvalue=15\nweight=3\n"
    "[gold]\nvalue=1\nweight=0\n"
    "[bread]\nvalue=4\nweight=0.5\nfoodRestore=25\n"
    "[vase]\nvalue=20\nweight=4\n"
    "[goblet]\nvalue=15\nweight=1\n";

// Must be applied after the appearance variants, since shield_green, axe, mace, greataxe and
// greatmace exist only from then on. Keys not listed stay as copied from the base: the axe keeps
// the iron sword's base damage of 15.
constexpr const char* kCombatDefaults =
    "[wooden_shield]\nguard=8\n"
    "[shield_green]\nguard=10\n"
    "[iron_sword]\nguard=4\n"
    "[axe]\nguard=5\nattackTime=.22\nrecoveryTime=.26\npowerAttackTime=.42\npowerRecoveryTime=.65\n"
    "[mace]\nguard=6\nattackTime=.28\nrecoveryTime=.34\npowerAttackTime=.48\npowerRecoveryTime=.75\n"
    "[greatsword]\nguard=7\n"
    "[greataxe]\nguard=8\nattackTime=.42\nrecoveryTime=.62\npowerAttackTime=.6\npowerRecoveryTime=.95\n"
    "[greatmace]\nguard=9\nattackTime=.5\nrecoveryTime=.7\npowerAttackTime=.7\npowerRecoveryTime=1.05\n";

// Builds the compiled catalogue into one registry. Definitions whose
// rejection is harmless go through Define (a rejected one is simply missing);
// those the game relies on throw.
class CatalogueBuilder {
public:
    explicit CatalogueBuilder(ItemRegistry& registry) : registry_(registry) {}

    // Fields not set here keep the struct's defaults, among them value 1, weight 1, no equipment
    // slot and a maxStack of 1. Callers that make an item stackable must therefore raise maxStack
    // themselves.
    static ItemDefinition Item(const char* id, const char* name, const char* description, int32_t category) {
        ItemDefinition d;
        d.id = id;
        d.name = name;
        d.description = description;
        d.category = category;
        return d;
    }

    // The refusal is dropped here. If the item is a base for variants, its absence shows up later,
    // when Base throws for its id.
    void Define(const ItemDefinition& d) { registry_.Define(d, error_); }

    void DefineOrThrow(const ItemDefinition& d) {
        if (!registry_.Define(d, error_)) throw std::runtime_error(error_);
    }

    // A refused text leaves the registry as it was, so a caller that ignores the result goes on
    // with the values the items already had.
    bool ApplyText(const char* text, const char* sourceName) {
        std::istringstream input(text);
        return registry_.ParseText(input, sourceName, error_);
    }

    void ApplyTextOrThrow(const char* text, const char* sourceName) {
        if (!ApplyText(text, sourceName)) throw std::runtime_error(error_);
    }

    // The definition as it stands now; the catalogue's own bases always exist.
    ItemDefinition Base(const char* id) const {
        // Returned by value, so what a caller changes to make a variant does not reach the stored
        // base. It also means a variant is a snapshot: texts applied to the base later do not
        // affect it.
        const ItemDefinition* base = registry_.Find(id);
        if (base == nullptr) throw std::runtime_error(std::string("Missing base item: ") + id);
        return *base;
    }

    // The category follows from the food: rat_meat with 8 becomes a consumable, arrow with 0 a
    // miscellaneous item.
    void DefineSimpleItem(const char* id, const char* name, const char* description, float weight, int32_t value,
                          float food) {
        ItemDefinition d = Item(id, name, description, food > 0.0f ? kItemCategoryConsumable : kItemCategoryMiscellaneous);
        d.stackable = true;
        d.maxStack = 999;
        d.weight = weight;
        d.value = value;
        d.foodRestore = food;
        DefineOrThrow(d);
    }

    // Because a whole profile is passed in, Define does not derive one from attack. Attack stays 0
    // and the base damage is the profile's own, 24 for the greatsword.
    void DefineProvisionalWeapon(const char* id, const char* name, const WeaponProfile& profile, float weight,
                                 int32_t value) {
        ItemDefinition d = Item(id, name, "A provisional weapon.", kItemCategoryWeapon);
        d.equipmentSlot = kEquipmentSlotMainHand;
        d.weaponProfile = profile;
        d.weight = weight;
        d.value = value;
        Define(d);
    }

    // Whatever is not replaced here comes from the base, such as slot, weight and weapon profile.
    // Sword_fire thus has the iron sword's base damage of 15 and, as the economic text has already
    // run, its weight of 5.
    void DefineEnchantedVariant(const char* baseId, const char* id, const char* name, const char* enchantmentId) {
        ItemDefinition d = Base(baseId);
        d.id = id;
        d.name = name;
        d.description = "An enchanted item. Charge slowly recovers over world time.";
        d.enchantmentId = enchantmentId;
        // One flat price instead of the base's own, which is 10 for the ring and 30 for the iron
        // sword at this point.
        d.value = 120;
        Define(d);
    }

    void DefineAppearanceVariant(const char* baseId, const char* id, const char* name, const char* armsStyle,
                                 const char* model, const char* tint) {
        ItemDefinition d = Base(baseId);
        d.id = id;
        d.name = name;
        d.description = "An appearance variant using existing equipment rules.";
        d.armsStyle = armsStyle;
        d.model = model;
        d.tint = tint;
        // The leather base arrives as light armour with armour 5 and weight 8, so clothing and
        // robes have to shed all three. The type stays kArmorTypeNone through Define only because
        // armsStyle is not empty.
        if (d.armsStyle == "robe" || d.armsStyle == "bare") {
            d.armorType = kArmorTypeNone;
            d.armour = 0;
            d.weight = 1.0f;
        }
        // Throws on refusal because the combat text names several of these variants and would fail
        // as a whole if one were missing.
        DefineOrThrow(d);
    }

private:
    // Borrowed, so the registry must outlive the builder.
    ItemRegistry& registry_;
    // Holds the message of the latest refusal only; a successful call empties it.
    std::string error_;
};

void DefinePlainItems(CatalogueBuilder& b) {
    struct Plain {
        const char* id;
        const char* name;
        const char* description;
        int32_t category;
        uint32_t maxStack;  // 1: not stackable
        int32_t value;
        float weight;
        float food;
    };
    constexpr int32_t M = kItemCategoryMiscellaneous;
    constexpr int32_t C = kItemCategoryConsumable;
    // The value 1 and weight 1 of meat, ectoplasm and hide last only until the economic text is
    // applied. The other rows are not named in any compiled text, so their numbers stand.
    static constexpr Plain kPlain[] = {
        {"lockpick", "Lockpick", "Consumed on each valid lockpicking attempt, success or failure.", M, 999, 2, 0.05f, 0},
        {"quest_parcel", "Parcel [Quest Item]", "A sealed delivery parcel. Cannot be sold or dropped.", M, 1, 0, 0.1f, 0},
        {"meat", "Deer Meat", "Meat taken from a deer.", M, 20, 1, 1.0f, 0},
        {"camping_supplies", "Camping Supplies",
         "Use outdoors to place a campfire and bedroll lasting 12 game hours.", C, 10, 25, 2.0f, 0},
        {"rabbit_meat", "Rabbit Meat", "Meat taken from a rabbit.", C, 20, 4, 0.5f, 12},
        {"rabbit_fur", "Rabbit Fur", "A small soft pelt.", M, 20, 6, 0.3f, 0},
        {"ectoplasm", "Ectoplasm", "A faint spectral residue.", M, 20, 1, 1.0f, 0},
        {"hide", "Deer Hide", "An untreated animal hide.", M, 20, 1, 1.0f, 0},
    };
    for (const Plain& p : kPlain) {
        ItemDefinition d = CatalogueBuilder::Item(p.id, p.name, p.description, p.category);
        // Derived from the limit so that the two cannot disagree: the parcel with 1 is not
        // stackable, while meat with 20 is.
        d.stackable = p.maxStack > 1;
        d.maxStack = p.maxStack;
        d.value = p.value;
        d.weight = p.weight;
        d.foodRestore = p.food;
        b.Define(d);
    }
}

void DefineFirstEquipment(CatalogueBuilder& b) {
    // No profile is given, so Define derives one with a base damage of 5 + 10 = 15. Later variants
    // such as mace, axe and sword_fire copy this item, so its id must exist before them.
    ItemDefinition sword = CatalogueBuilder::Item("iron_sword", "Iron Sword", "A plain iron sword.", kItemCategoryWeapon);
    sword.equipmentSlot = kEquipmentSlotMainHand;
    sword.attack = 5;
    b.Define(sword);

    ItemDefinition leather = CatalogueBuilder::Item("leather_armour", "Leather Armour",
                                                    "Simple armour made from sturdy leather.", kItemCategoryArmour);
    // With neither armorType nor armsStyle set, Define makes this light armour. The leather
    // variants that keep the light_armor style inherit that type and the armour of 5.
    leather.equipmentSlot = kEquipmentSlotBody;
    leather.armour = 5;
    b.Define(leather);
}

void DefinePotions(CatalogueBuilder& b) {
    struct Potion {
        const char* id;
        const char* name;
        const char* description;
        int32_t kind;
    };
    static constexpr Potion kPotions[] = {
        {"health_potion", "Health Potion", "Red potion. Drink to restore health.", kPotionHealth},
        {"stamina_potion", "Stamina Potion", "Green potion. Drink to restore fatigue.", kPotionStamina},
        {"mana_potion", "Mana Potion", "Blue potion. Drink to restore mana.", kPotionMana},
    };
    // A potion is marked by its kind alone; useEffects stays empty, unlike the scrolls.
    for (const Potion& p : kPotions) {
        ItemDefinition d = CatalogueBuilder::Item(p.id, p.name, p.description, kItemCategoryConsumable);
        d.stackable = true;
        d.maxStack = 10;
        d.value = 8;
        d.weight = 0.5f;
        d.potionKind = p.kind;
        b.Define(d);
    }
}

void DefineTestItemsAndGoods(CatalogueBuilder& b) {
    // The id alone makes Define set the dagger weapon type and the small arms skill. Attack is
    // left at 0, so the derived base damage is 10 until the weapon text replaces it.
    ItemDefinition dagger = CatalogueBuilder::Item("dagger", "Dagger", "A test main-hand weapon.", kItemCategoryWeapon);
    dagger.equipmentSlot = kEquipmentSlotMainHand;
    b.Define(dagger);

    // An armour item in the off hand with no kind set is turned into a shield by Define. Its guard
    // stays at the default 4 until the combat text raises it to 8.
    ItemDefinition shield =
        CatalogueBuilder::Item("wooden_shield", "Wooden Shield", "A test off-hand shield.", kItemCategoryArmour);
    shield.equipmentSlot = kEquipmentSlotOffHand;
    b.Define(shield);

    const auto stack = [&](const char* id, const char* name, const char* description, int32_t category,
                           uint32_t maxStack, int32_t value, float weight) {
        ItemDefinition d = CatalogueBuilder::Item(id, name, description, category);
        d.stackable = true;
        d.maxStack = maxStack;
        d.value = value;
        d.weight = weight;
        b.Define(d);
    };
    // The weight of 1 is provisional here; the economic text sets it to 0. Bread, vase and goblet
    // below likewise get their final value and weight there.
    stack("gold", "Gold", "Currency. Taken gold becomes a weightless player stat.", kItemCategoryMiscellaneous,
          1000000, 1, 1.0f);
    stack("bread", "Bread", "A simple filling loaf.", kItemCategoryConsumable, 20, 1, 1.0f);
    stack("vase", "Vase", "A decorative vase, useful to sell.", kItemCategoryMiscellaneous, 20, 1, 1.0f);
    stack("goblet", "Goblet", "A small valuable drinking vessel.", kItemCategoryMiscellaneous, 20, 1, 1.0f);

    constexpr const char* kGood = "An ordinary trade good.";
    // None of these four goods appears in a compiled override text, so the numbers given here are
    // final.
    stack("wolf_meat", "Wolf Meat", kGood, kItemCategoryMiscellaneous, 20, 8, 1.5f);
    stack("wolf_hide", "Wolf Hide", kGood, kItemCategoryMiscellaneous, 20, 8, 1.5f);
    stack("clothes", "Clothes", kGood, kItemCategoryMiscellaneous, 20, 8, 1.5f);
    stack("gem", "Gem", kGood, kItemCategoryMiscellaneous, 20, 25, 0.1f);
}

void DefineBaseEquipment(CatalogueBuilder& b) {
    // The two-handed mace and axe copy this profile. The combat text then changes their attack and
    // recovery timings, but reach 3.2, charge time 0.9 and base damage 24 remain shared.
    WeaponProfile great;
    great.weaponType = kWeaponTypeGreatsword;
    great.handedness = kHandednessTwoHandedMelee;
    great.baseDamage = 24;
    great.reach = 3.2f;
    great.attackTime = 0.35f;
    great.recoveryTime = 0.55f;
    great.powerChargeTime = 0.9f;
    great.powerAttackTime = 0.5f;
    great.powerRecoveryTime = 0.85f;
    great.governingSkill = 16;
    b.DefineProvisionalWeapon("greatsword", "Greatsword", great, 8.0f, 65);

    WeaponProfile bow;
    bow.weaponType = kWeaponTypeBow;
    bow.handedness = kHandednessTwoHandedRanged;
    bow.baseDamage = 18;
    bow.governingSkill = 17;
    b.DefineProvisionalWeapon("bow", "Bow", bow, 2.0f, 40);

    // The kind has to be stated: Define fills in a missing one only for armour items, and then as
    // a shield.
    ItemDefinition torch = CatalogueBuilder::Item("torch", "Torch", "An off-hand utility item.", kItemCategoryMiscellaneous);
    torch.equipmentSlot = kEquipmentSlotOffHand;
    torch.offHandKind = kOffHandTorch;
    torch.value = 3;
    torch.weight = 0.5f;
    b.Define(torch);

    ItemDefinition steel =
        CatalogueBuilder::Item("steel_armour", "Steel Armor", "A complete suit of heavy armor.", kItemCategoryArmour);
    steel.equipmentSlot = kEquipmentSlotBody;
    steel.armour = 12;
    // Without an explicit type, Define would make this body armour light.
    steel.armorType = kArmorTypeHeavy;
    steel.value = 70;
    steel.weight = 12.0f;
    b.Define(steel);

    const std::pair<const char*, const char*> kAccessories[] = {{"ring", "Ring"}, {"cape", "Cape"}, {"amulet", "Amulet"}};
    // Paired with kAccessories by index, so both arrays must keep the same order and length, and
    // the loop bound of 3 must follow them.
    const uint8_t kSlots[] = {kEquipmentSlotRing, kEquipmentSlotCape, kEquipmentSlotAmulet};
    for (size_t i = 0; i < 3; ++i) {
        ItemDefinition d = CatalogueBuilder::Item(kAccessories[i].first, kAccessories[i].second,
                                                  "An accessory for future enchantments.", kItemCategoryMiscellaneous);
        d.equipmentSlot = kSlots[i];
        d.value = 10;
        d.weight = 0.2f;
        b.Define(d);
    }
}

void DefineScrolls(CatalogueBuilder& b) {
    static constexpr const char* kScrollIds[] = {"scroll_fireball",   "scroll_healing", "scroll_open",
                                                 "scroll_levitation", "scroll_slowfall", "scroll_lightning"};
    // Spells 1 to 6 take their scroll id from the table by position, so spell 3 uses index 2,
    // scroll_open. Spell 7 falls to scroll_frost, and higher ids get no scroll.
    for (const SpellDefinition& spell : BuiltInSpells()) {
        if (spell.id > 7) continue;
        const bool named = spell.id >= 1 && spell.id <= 6;
        ItemDefinition d = CatalogueBuilder::Item(named ? kScrollIds[spell.id - 1] : "scroll_frost", "",
                                                  "Use to invoke its magic once, without spending Mana.",
                                                  kItemCategoryConsumable);
        // The name is set after Item because it is assembled at run time from the spell's name;
        // spell 2 has a fixed wording instead.
        d.name = spell.id == 2 ? "Scroll of Healing" : "Scroll of " + spell.name;
        d.stackable = true;
        d.maxStack = 20;
        d.value = 25;
        d.weight = 0.1f;
        // The effects are copied, so the change of magnitude below touches the scroll and not the
        // spell itself.
        d.useEffects = spell.effects;
        // The emptiness check is needed because front() on an empty vector is undefined behaviour.
        if (spell.id == 3 && !d.useEffects.empty()) d.useEffects.front().magnitude = 100;
        b.Define(d);
    }
}

void DefineAppearanceVariants(CatalogueBuilder& b) {
    struct Variant {
        const char* base;
        const char* id;
        const char* name;
        const char* armsStyle;
        const char* model;
        const char* tint;
    };
    // Rows copy their base as it stands when the table is run, after the economic text: mace and
    // axe start with the iron sword's value 30 and weight 5. A base must be defined earlier in the
    // sequence, and could also be an earlier row, since rows are added in order.
    static constexpr Variant kVariants[] = {
        {"leather_armour", "body_clothes", "Ordinary Clothing", "bare", "", "original"},
        {"leather_armour", "robe_blue", "Blue Robe", "robe", "", "original"},
        {"leather_armour", "robe_green", "Green Robe", "robe", "", "green"},
        {"leather_armour", "robe_red", "Red Robe", "robe", "", "red"},
        {"leather_armour", "leather_dark", "Dark Leather Armour", "light_armor", "", "neutral"},
        {"leather_armour", "leather_green", "Green Leather Armour", "light_armor", "", "green"},
        {"steel_armour", "steel_bronze", "Bronze Finish Armour", "heavy_armor", "", "gold"},
        {"steel_armour", "steel_dark", "Dark Steel Armour", "heavy_armor", "", "cool"},
        {"iron_sword", "sword_gold", "Gold Finish Sword", "", "sword", "gold"},
        {"iron_sword", "sword_cool", "Blue Steel Sword", "", "sword", "cool"},
        {"wooden_shield", "shield_green", "Green Shield", "", "shield", "green"},
        {"iron_sword", "mace", "Mace", "", "mace", "original"},
        {"iron_sword", "axe", "Axe", "", "axe", "original"},
        {"greatsword", "greatmace", "Two-Handed Mace", "", "twohanded_mace", "original"},
        {"greatsword", "greataxe", "Two-Handed Axe", "", "twohanded_axe", "original"},
    };
    for (const Variant& v : kVariants) b.DefineAppearanceVariant(v.base, v.id, v.name, v.armsStyle, v.model, v.tint);
}

void DefineContractItems(CatalogueBuilder& b) {
    constexpr const char* kBound =
        "Bound to one accepted contract. Cannot be sold, dropped or exchanged for another contract.";
    const std::pair<const char*, const char*> kContract[] = {{"quest_proof", "Contract Bandit Insignia"},
                                                             {"quest_relic", "Consecrated Crypt Relic"},
                                                             {"quest_papers", "Sealed Research Papers"}};
    for (const auto& [id, name] : kContract) {
        ItemDefinition d = CatalogueBuilder::Item(id, name, kBound, kItemCategoryMiscellaneous);
        // Value and weight must be cleared explicitly, since both default to 1. The items also
        // keep the default maxStack of 1, so they do not stack.
        d.value = 0;
        d.weight = 0.0f;
        b.DefineOrThrow(d);
    }
}

}  // namespace

// The order of steps matters. Base items come first, then the weapon and economic texts that
// adjust them, then the variants that copy the adjusted bases, then the combat text that names
// some of those variants. Moving a text past a copying step changes what the copies inherit.
ItemRegistry ItemRegistry::LoadCompiledDefaults() {
    ItemRegistry registry;
    CatalogueBuilder b(registry);

    DefinePlainItems(b);
    DefineFirstEquipment(b);
    DefinePotions(b);
    DefineTestItemsAndGoods(b);
    DefineBaseEquipment(b);
    b.ApplyText(kWeaponDefaults, "weapon defaults");
    b.ApplyText(kEconomicDefaults, "economic defaults");
    DefineScrolls(b);

    // These bases come from the steps above; a base whose definition was refused makes the call
    // throw here.
    b.DefineEnchantedVariant("ring", "ring_ward", "Ring of Warding", "ward_constant");
    b.DefineEnchantedVariant("iron_sword", "sword_fire", "Sword of Fire", "fire_strike");
    b.DefineEnchantedVariant("ring", "ring_healing", "Ring of Healing", "healing_use");
    b.DefineEnchantedVariant("amulet", "amulet_open", "Amulet of Open", "opening_use");

    ItemDefinition key = CatalogueBuilder::Item("lock_key", "Key", "A key to a particular lock. Not consumed on use.",
                                                kItemCategoryMiscellaneous);
    key.weight = 0.05f;
    key.isKey = true;
    b.Define(key);

    DefineAppearanceVariants(b);

    // The last three arguments are weight, value and food, in that order: rat_meat weighs 0.2, is
    // worth 2 and restores 8.
    b.DefineSimpleItem("arrow", "Arrow", "A compatible bow arrow. One is consumed when a shot is released.", 0.02f, 1, 0);
    b.DefineSimpleItem("bonemeal", "Bonemeal", "Powdered skeletal remains used in magical research.", 0.1f, 4, 0);
    b.DefineSimpleItem("rat_meat", "Rat Meat", "Edible rat meat. Restores hunger.", 0.2f, 2, 8);
    b.DefineSimpleItem("bat_teeth", "Bat Teeth", "Small bat teeth, a common reagent.", 0.03f, 2, 0);
    b.DefineSimpleItem("bear_hide", "Bear Hide", "A heavy bear pelt.", 1.5f, 12, 0);
    b.DefineSimpleItem("bear_meat", "Bear Meat", "Edible bear meat. Restores hunger.", 0.5f, 5, 20);

    DefineContractItems(b);
    b.ApplyTextOrThrow(kCombatDefaults, "combat defaults");
    // Flowers enter after the last compiled text, so a section for one in those texts would be
    // refused as unknown. An override file, applied to the finished catalogue, can name them.
    RegisterFlowerItems(registry);
    return registry;
}

}  // namespace vantrel
