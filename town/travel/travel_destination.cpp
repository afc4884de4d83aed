/*
 * Builds the list of places the player can travel to and works out which of them are known when a
 * game starts. Sites, dungeons and travel stops each become a TravelDestination, and a site's
 * arrival is refined when its settlement can be found. Settlements are paired with sites by their
 * place in the two vectors, so both must keep the same order. Restored discoveries are matched by
 * id against the finished list, so the list has to be built first and the id rule must not change
 * between sessions.
 */
#include "town/travel/travel_destination.h"

#include <algorithm>
#include <limits>

#include "core/math/hash.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/generation/settlement_world_build.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {
namespace {

// "LOCATION"; the kind is added to the number (kind 6 gives "LOCATIOT").
constexpr uint64_t kTagLocation = TagValue("LOCATION");
// Adding 6 to N gives T, so this holds only while TagValue keeps the last letter in the lowest
// byte.
static_assert(kTagLocation + kDestinationDungeon == TagValue("LOCATIOT"));

// A city's gate faces away from its waterfront; 90.85281 units from the
// centre lies just outside the walls.
constexpr double kCityArrivalOffset = 90.85281;
constexpr double kVillageAnchorReach = 400.0;
constexpr float kDoorstepDistance = 3.0f;

// A null world and an index past the end both give null. A negative index cast to size_t becomes
// huge, so the same bound refuses it.
const Settlement* SettlementAt(const SettlementWorld* settlements, size_t index) {
    if (settlements == nullptr || index >= settlements->settlements.size()) return nullptr;
    return &settlements->settlements[index];
}

void PlaceSiteArrival(const WorldSite& site, const Settlement* settlement, const SettlementWorld* settlements,
                      TravelDestination& destination) {
    // The anchor facing 0 is set first as the fallback, so the branches below can leave it alone
    // when they find nothing better.
    destination.arrivalPoint = site.anchor;
    destination.arrivalYaw = 0.0f;
    if (settlement == nullptr) return;
    const int32_t kind = static_cast<int32_t>(site.kind);
    if (kind == static_cast<int32_t>(WorldSiteKind::City)) {
        const int32_t side = settlement->waterfrontSide;
        // Side 1 gives u = -1: the arrival lies 90.85281 units towards -z and faces 180. Side 0 is
        // treated like side -1, with u = 1 and yaw 0. Since u also scales the offset, the distance
        // is right only for sides -1, 0 and 1.
        const double u = side != 0 ? -static_cast<double>(side) : 1.0;
        WorldPosition p = WorldPosition::FromWorldXZ(settlement->centre.WorldX(),
                                                     settlement->centre.WorldZ() + u * kCityArrivalOffset);
        p.localY = settlement->plateauHeight;
        destination.arrivalPoint = p;
        destination.arrivalYaw = u > 0.0 ? 0.0f : 180.0f;
    } else if (kind == static_cast<int32_t>(WorldSiteKind::Village)) {
        // A village anchor within 400 units is kept. Beyond that the traveller would start too far
        // from the village, so the arrival moves to the +z side, 5 units past the settlement's
        // radius, and still faces 0.
        if (WorldPosition::PlanarDistance(site.anchor, site.position) > kVillageAnchorReach) {
            WorldPosition p = site.position;
            p.Offset({0.0f, 0.0f, settlement->radius + 5.0f});
            destination.arrivalPoint = p;
        }
    } else {
        // For the remaining kinds the first building with an interior, in the settlement's own
        // order, supplies both the doorstep and the yaw. Indices outside the building list are
        // skipped, and if no building qualifies the anchor stays.
        for (uint64_t index : settlement->buildingIndices) {
            if (index >= settlements->buildings.size()) continue;
            const SettlementBuilding& building = settlements->buildings[static_cast<size_t>(index)];
            if (!building.HasInterior()) continue;
            destination.arrivalPoint = building.DoorstepPoint(kDoorstepDistance);
            destination.arrivalYaw = building.HeadingDegrees();
            return;
        }
    }
}

}  // namespace

// The kind indexes the table directly, so the names must keep the order of the kDestination
// constants and a new kind needs its name in the same place.
const char* TravelDestinationKindName(int32_t kind) {
    static constexpr const char* kNames[] = {"City",  "Castle",  "Village", "Inn",          "Temple",
                                             "Guild", "Dungeon", "Port",    "Carriage stop"};
    return kNames[kind];
}

int32_t SiteDestinationKind(WorldSiteKind kind) {
    switch (kind) {
        case WorldSiteKind::City: return kDestinationCity;
        case WorldSiteKind::Castle: return kDestinationCastle;
        case WorldSiteKind::Inn: return kDestinationInn;
        case WorldSiteKind::Temple: return kDestinationTemple;
        case WorldSiteKind::Guild: return kDestinationGuild;
        default: return kDestinationVillage;
    }
}

// The kind is hashed before the site id is mixed in, so one site id used under two kinds leads to
// unrelated results. Renumbering the kinds would change the ids, and saved discoveries would no
// longer match.
uint64_t SiteDestinationId(uint64_t siteId, int32_t kind) {
    return HashMix64(HashMix64(kTagLocation + static_cast<uint64_t>(kind)) ^ siteId) | 1ull;
}

double DiscoveryRadius(int32_t kind) {
    switch (kind) {
        case kDestinationCity: return 100.0;
        case kDestinationPort:
        case kDestinationCarriageStop: return 22.0;
        case kDestinationDungeon: return 35.0;
        default: return 65.0;
    }
}

std::vector<TravelDestination> BuildTravelDestinationList(const WorldSites& sites, const SettlementWorld* settlements,
                                                          const DungeonWorld* dungeons) {
    std::vector<TravelDestination> list;
    for (size_t i = 0; i < sites.sites.size(); ++i) {
        const WorldSite& site = sites.sites[i];
        TravelDestination destination;
        destination.kind = SiteDestinationKind(site.kind);
        destination.id = SiteDestinationId(site.id, destination.kind);
        destination.name = site.name;
        destination.sitePosition = site.position;
        destination.index = static_cast<int32_t>(i);
        PlaceSiteArrival(site, SettlementAt(settlements, i), settlements, destination);
        list.push_back(std::move(destination));
    }
    if (dungeons != nullptr) {
        for (const DungeonSite& dungeon : dungeons->Sites()) {
            TravelDestination destination;
            destination.kind = kDestinationDungeon;
            destination.id = SiteDestinationId(dungeon.id, kDestinationDungeon);
            // A dungeon is listed under the name of its kind, so several entries can share a name
            // and must be told apart by id.
            destination.name = DungeonKindName(static_cast<int32_t>(dungeon.kind));
            destination.sitePosition = dungeon.position;
            destination.arrivalPoint = dungeon.EntranceFrontPoint(kDoorstepDistance);
            destination.arrivalYaw = dungeon.HeadingDegrees();
            destination.index = -1;
            list.push_back(std::move(destination));
        }
    }
    if (settlements != nullptr) {
        for (const TravelStop& stop : settlements->travelStops) {
            const Settlement* settlement = SettlementAt(settlements, static_cast<size_t>(stop.settlementIndex));
            TravelDestination destination;
            // Stops bring their own id instead of going through SiteDestinationId. A stop whose
            // settlement is not found is still listed, named just " Port" or " Carriage".
            destination.id = stop.id;
            destination.kind = stop.port != 0 ? kDestinationPort : kDestinationCarriageStop;
            destination.name =
                (settlement != nullptr ? settlement->name : std::string()) + (stop.port != 0 ? " Port" : " Carriage");
            destination.sitePosition = stop.arrival;
            destination.arrivalPoint = stop.arrival;
            destination.arrivalYaw = stop.yaw;
            destination.index = stop.settlementIndex;
            list.push_back(std::move(destination));
        }
    }
    return list;
}

std::vector<TravelDestination> BuildTravelDestinationList(const WorldSites& sites, const MacroWorld& world) {
    // The local shared pointer keeps the dungeon world alive while the list is built. The entries
    // hold values and no pointers into it, so it may be released afterwards.
    const std::shared_ptr<const DungeonWorld> dungeons = DungeonWorldOf(world);
    return BuildTravelDestinationList(sites, SettlementWorldOf(world), dungeons.get());
}

std::set<uint64_t> RestoredDiscoveries(const std::vector<TravelDestination>& list, const std::set<uint64_t>& saved,
                                       uint64_t savedSeed, uint64_t worldSeed, bool newGame,
                                       const WorldPosition& player) {
    std::set<uint64_t> discovered;
    // Ids depend on the world, so a set saved under another seed is ignored as a whole.
    if (!newGame && savedSeed == worldSeed) {
        for (uint64_t id : saved) {
            const bool listed = std::any_of(
                list.begin(), list.end(), [id](const TravelDestination& destination) { return destination.id == id; });
            if (listed) discovered.insert(id);
        }
    }
    if (!discovered.empty()) return discovered;

    // A game always knows one city to travel back to.
    const TravelDestination* chosen = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const TravelDestination& destination : list) {
        if (destination.kind != kDestinationCity) continue;
        if (newGame) {
            // A new game goes by index alone and skips the distance test, so the player's position
            // has no influence here.
            if (chosen == nullptr || destination.index < chosen->index) chosen = &destination;
            continue;
        }
        const double d = WorldPosition::PlanarDistance(player, destination.sitePosition);
        // Starting from infinity lets the first city at a finite distance win, and the strict
        // comparison keeps the earlier of two equally near ones.
        if (d < best) {
            best = d;
            chosen = &destination;
        }
    }
    // When the list holds no city, the result stays empty.
    if (chosen != nullptr) discovered.insert(chosen->id);
    return discovered;
}

}  // namespace vantrel
