#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/math/hash.h"

namespace vantrel {

class ItemRegistry;
struct HumanIdentity;
struct ItemDefinition;
struct SettlementBuilding;

// A merchant renews the whole stock once per game week, a treasure chest its
// loot once per game year (360 days); both in game seconds.
inline constexpr double kMerchantRestockSeconds = 604800.0;
inline constexpr double kChestRenewalSeconds = 31104000.0;

// One line of what a merchant is restocked to.
struct StockLine {
    std::string_view definitionId;
    uint32_t count = 0;
};

// The key of a merchant's stock container: HashMix64(identity ^ "MERCHANT") | 1.
constexpr uint64_t MerchantStockKey(uint64_t merchantIdentityId) {
    return HashMix64(merchantIdentityId ^ TagValue("MERCHANT")) | 1u;
}

// What a merchant stocks, in order: bread at an inn, nothing at a horse
// stable, the organisation's goods for temple and guild staff (organisation
// 1 to 3), else the goods of the building's shop kind (a missing building
// counts as a general store).
std::vector<StockLine> MerchantStockList(const HumanIdentity& merchant, const SettlementBuilding* home,
                                         int32_t organisation);

// Whether a merchant who stocks `stocked` buys `offered`: the same item, a
// weapon of the same type, armour of the same weight class, or a piece worn
// in the same slot that is not a weapon and of the same armour class.
bool StockLineAccepts(const ItemDefinition& stocked, const ItemDefinition& offered);

// What a shop buys beyond its list: a blacksmith every weapon and heavy
// armour, a clothes shop light armour, every other shop nothing.
bool ShopKindAccepts(int32_t shopKind, const ItemDefinition& offered);

// How many whole periods have come due at `now` for a schedule whose next
// time is `next` (at least 1 once now >= next): floor((now - next) / period) + 1.
uint64_t PeriodsDue(double now, double next, double period);

}  // namespace vantrel
