/*
 * Decides what a merchant stocks, what a merchant buys and how many restocks have come due.
 * MerchantStockList picks the goods by role first, then horse stable, then organisation, and falls
 * back to the shop kind's table. StockLineAccepts judges an offered item against one stocked line,
 * while ShopKindAccepts judges it by the kind of shop alone. No function keeps state between calls
 * beyond the constant tables.
 */
#include "town/services/merchant_stock.h"

#include <cmath>

#include "rules/factions/faction_standing.h"
#include "rules/items/item_definition.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/population/settlement_population.h"

namespace vantrel {
namespace {

// The tables are statics, so the returned reference stays valid after the call; a kind without a
// table gets the shared empty list.
const std::vector<StockLine>& ShopStock(int32_t shopKind) {
    static const std::vector<StockLine> general = {
        {"bread", 100},      {"torch", 3},  {"health_potion", 5},    {"stamina_potion", 5}, {"mana_potion", 5},
        {"body_clothes", 3}, {"dagger", 2}, {"camping_supplies", 3}, {"lockpick", 30},      {"ring_ward", 1},
    };
    static const std::vector<StockLine> blacksmith = {
        {"bow", 2},        {"arrow", 120},      {"iron_sword", 2},    {"dagger", 2},
        {"greatsword", 1}, {"steel_armour", 1}, {"wooden_shield", 2},
    };
    static const std::vector<StockLine> potions = {{"health_potion", 20}, {"stamina_potion", 20}, {"mana_potion", 20}};
    static const std::vector<StockLine> clothes = {{"body_clothes", 12}, {"cape", 5}};
    static const std::vector<StockLine> gems = {{"gem", 8}, {"ring", 4}, {"amulet", 4}};
    static const std::vector<StockLine> none;
    switch (shopKind) {
        case kShopGeneralStore: return general;
        case kShopBlacksmith: return blacksmith;
        case kShopPotions: return potions;
        case kShopClothes: return clothes;
        case kShopGems: return gems;
        default: return none;
    }
}

}  // namespace

std::vector<StockLine> MerchantStockList(const HumanIdentity& merchant, const SettlementBuilding* home,
                                         int32_t organisation) {
    // Settled by role alone, so an innkeeper's building and organisation have no effect.
    if (merchant.role == kRoleInnkeeper) return {{"bread", 100}};
    const int32_t shopKind = home != nullptr ? home->shopKind : kShopGeneralStore;
    if (shopKind == kShopHorseStable) return {};
    switch (organisation) {
        case static_cast<int32_t>(kTempleOrganisation):
            return {{"health_potion", 15}, {"scroll_healing", 6}, {"amulet", 3}, {"bread", 20}};
        case static_cast<int32_t>(kFightersGuildOrganisation):
            return {{"iron_sword", 3}, {"greatsword", 2}, {"wooden_shield", 3}, {"leather_armour", 3},
                    {"bow", 3},        {"arrow", 120},    {"stamina_potion", 8}};
        case static_cast<int32_t>(kMagesGuildOrganisation):
            return {{"mana_potion", 12}, {"scroll_fireball", 5}, {"scroll_healing", 5},
                    {"ectoplasm", 6},    {"bonemeal", 6},        {"robe_blue", 2}};
        default: return ShopStock(shopKind);
    }
}

bool StockLineAccepts(const ItemDefinition& stocked, const ItemDefinition& offered) {
    if (stocked.id == offered.id) return true;
    if (stocked.weaponProfile && offered.weaponProfile &&
        stocked.weaponProfile->weaponType == offered.weaponProfile->weaponType) {
        return true;
    }
    // Without the test for none, any two items that are not armour would match here.
    if (stocked.armorType != kArmorTypeNone && stocked.armorType == offered.armorType) return true;
    // Equal armour types other than none have already returned, so this last rule pairs only
    // wearable items with no armour type, neither a weapon, that share a slot.
    return stocked.IsEquippable() && offered.IsEquippable() && stocked.equipmentSlot == offered.equipmentSlot &&
           !stocked.weaponProfile && !offered.weaponProfile && stocked.armorType == offered.armorType;
}

bool ShopKindAccepts(int32_t shopKind, const ItemDefinition& offered) {
    switch (shopKind) {
        case kShopBlacksmith: return offered.category == kItemCategoryWeapon || offered.armorType == kArmorTypeHeavy;
        case kShopClothes: return offered.armorType == kArmorTypeLight;
        default: return false;
    }
}

uint64_t PeriodsDue(double now, double next, double period) {
    // Needs now >= next and a positive period. With a period of 604800, next at 604800 and now at
    // 1900000, the quotient is about 2.14, and 2 + 1 counts the times 604800, 1209600 and 1814400.
    return static_cast<uint64_t>(std::floor((now - next) / period)) + 1;
}

}  // namespace vantrel
