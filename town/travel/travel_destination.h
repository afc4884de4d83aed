#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class DungeonWorld;
class MacroWorld;
class SettlementWorld;
class WorldSites;
enum class WorldSiteKind : int32_t;

// Destination kinds, 0 to 8; TravelDestinationKindName names them.
inline constexpr int32_t kDestinationCity = 0;
inline constexpr int32_t kDestinationCastle = 1;
inline constexpr int32_t kDestinationVillage = 2;  // every site kind not listed here, harbours too
inline constexpr int32_t kDestinationInn = 3;
inline constexpr int32_t kDestinationTemple = 4;
inline constexpr int32_t kDestinationGuild = 5;
inline constexpr int32_t kDestinationDungeon = 6;
inline constexpr int32_t kDestinationPort = 7;
inline constexpr int32_t kDestinationCarriageStop = 8;

// One place the player can travel to.
struct TravelDestination {
    uint64_t id = 0;  // stable for a world seed and layout
    int32_t kind = kDestinationCity;
    std::string name;
    WorldPosition sitePosition;  // discovery and "already here" distances are measured to it
    WorldPosition arrivalPoint;  // where a journey puts the player
    float arrivalYaw = 0.0f;     // degrees
    // The site index for sites; the settlement index for ports and carriage
    // stops (settlement i belongs to site i); -1 for dungeons.
    int32_t index = -1;
};

// "City", "Castle", "Village", "Inn", "Temple", "Guild", "Dungeon", "Port",
// "Carriage stop". Callers pass only kinds 0 to 8.
const char* TravelDestinationKindName(int32_t kind);

// The destination kind of a civilisation site.
int32_t SiteDestinationKind(WorldSiteKind kind);
// The destination id of a site or a dungeon site (kind 6): the site's id
// mixed with the tag "LOCATION" plus the kind, lowest bit set. The world map
// filters its markers by these ids, so both must use this one rule.
uint64_t SiteDestinationId(uint64_t siteId, int32_t kind);

// Within this many units (horizontally) of its site position a destination is
// discovered: 100 for a city, 22 for a port or carriage stop, 35 for a
// dungeon, 65 for any other kind.
double DiscoveryRadius(int32_t kind);

// Every destination of a world in a fixed order: the layout's sites, then the
// dungeons (when there is a dungeon world), then the settlements' ports and
// carriage stops. Without a settlement world, or for a site its settlement
// world has no settlement for, a site arrives at its anchor point facing 0;
// no stops are listed then.
std::vector<TravelDestination> BuildTravelDestinationList(const WorldSites& sites, const SettlementWorld* settlements,
                                                          const DungeonWorld* dungeons);
// The same with the settlement and dungeon worlds the macro world holds.
std::vector<TravelDestination> BuildTravelDestinationList(const WorldSites& sites, const MacroWorld& world);

// The discovered set a game starts with: the saved ids that name a listed
// destination, when the saved set belongs to this world's seed and the game
// is not new; when that leaves none, one city: the lowest-indexed in a new
// game, else the one whose site lies nearest `player` (the earlier on a tie).
std::set<uint64_t> RestoredDiscoveries(const std::vector<TravelDestination>& list, const std::set<uint64_t>& saved,
                                       uint64_t savedSeed, uint64_t worldSeed, bool newGame,
                                       const WorldPosition& player);

}  // namespace vantrel
