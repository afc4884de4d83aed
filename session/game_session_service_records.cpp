/*
 * Checks the session's containers and bed rentals against the generated dungeons and the
 * population, and throws std::invalid_argument at the first one that does not fit. A chest must
 * sit on a treasure spot of its dungeon, merchant stock must belong to a person who offers
 * services, and a rented bed must be an inn's guest bed.
 */
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "session/game_session.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/dungeon/prefab_generator.h"
#include "sites/dungeon/seeded_spots.h"
#include "town/services/conversation.h"
#include "town/services/merchant_stock.h"

namespace vantrel {
namespace {

constexpr float kTreasureSpacing = 0.55f;

// Exact float comparison is intended: chest positions are compared with regenerated ones, so any
// difference in generation or in kTreasureSpacing makes a stored chest fail.
bool SamePlace(const WorldPosition& a, const WorldPosition& b) {
    return a.tileX == b.tileX && a.tileZ == b.tileZ && a.localX == b.localX && a.localY == b.localY &&
           a.localZ == b.localZ;
}

}  // namespace

void GameSession::ValidateServiceRecords() {
    // Each dungeon's layout is generated at most once per check.
    std::map<uint64_t, std::vector<TreasureSpot>> treasure;
    // Without a population this gives null, so any merchant container is then rejected.
    auto person = [this](uint64_t id) { return population ? population->Find(id) : nullptr; };

    for (const auto& [key, container] : containers) {
        if (container.kind == kContainerChest) {
            const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(GetMacroWorld());
            const DungeonSite* site = dungeons ? dungeons->FindSite(container.spaceId) : nullptr;
            if (site == nullptr) throw std::invalid_argument("Treasure dungeon missing");
            auto spots = treasure.find(site->id);
            // Layouts are kept by site id; ten chests in one dungeon cost one generation.
            if (spots == treasure.end()) {
                const DungeonLayout layout = GenerateDungeonLayout(*site, DungeonGenerationLimits{});
                spots = treasure.emplace(site->id, TreasureSpots(layout, kTreasureSpacing)).first;
            }
            bool placed = false;
            for (const TreasureSpot& spot : spots->second) {
                // Key, module and position must all match on the same spot; a match spread over
                // two spots does not count.
                placed =
                    placed || (spot.key == container.id && static_cast<uint64_t>(spot.moduleId) == container.owner &&
                               SamePlace(spot.position, container.position));
            }
            if (!placed) throw std::invalid_argument("Invalid treasure placement");
        } else if (container.kind == kContainerMerchant) {
            const HumanIdentity* merchant = person(container.owner);
            if (merchant == nullptr || merchant->services.empty() || container.id != MerchantStockKey(merchant->id) ||
                container.spaceKind != kSpaceBuilding || container.spaceId != merchant->homeBuildingId) {
                throw std::invalid_argument("Invalid merchant ownership");
            }
        }
    }

    // Collects the guest bed of each inn. With no population the set stays empty and any rental
    // throws.
    std::set<uint64_t> guestBeds;
    if (population) {
        for (const auto& [id, identity] : population->Identities()) {
            for (const int32_t service : identity.services) {
                if (service == kServiceInn) guestBeds.insert(GuestBedKey(identity.homeBuildingId));
            }
        }
    }
    for (const auto& [bed, expiry] : economy.bedRentals) {
        if (guestBeds.count(bed) == 0) throw std::invalid_argument("Rental bed does not exist");
    }
}

}  // namespace vantrel
