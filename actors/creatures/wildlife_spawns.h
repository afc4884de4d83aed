#pragma once

#include <cstdint>
#include <vector>

#include "actors/creatures/creature_kind.h"
#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_creature_spots.h"
#include "sites/dungeon/dungeon_macro.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// What wildlife must keep clear of beyond the terrain: the civilisation
// layout's roads and the settlements. The layout and the settlement world
// answer it.
class WildlifeSurroundings {
public:
    virtual ~WildlifeSurroundings() = default;
    // WorldSites::RoadKindAt(p, no paving test, radius) finds a road.
    virtual bool RoadWithin(const WorldPosition& p, float radius) const = 0;
    // Some settlement's centre is nearer than its radius + falloff width +
    // `margin`.
    virtual bool NearSettlement(const WorldPosition& p, float margin) const = 0;
    // The road grading that ground heights use, or null.
    virtual const RoadGrading* Grading() const = 0;
};

// The surroundings of a built world: the layout's roads (which also grade the
// ground) and the settlement world's towns.
class LayoutWildlifeSurroundings : public WildlifeSurroundings {
public:
    LayoutWildlifeSurroundings(const WorldSites& sites, const SettlementWorld& settlements)
        : sites_(sites), settlements_(settlements) {}
    bool RoadWithin(const WorldPosition& p, float radius) const override {
        return sites_.RoadKindAt(p, false, radius) != 0;
    }
    bool NearSettlement(const WorldPosition& p, float margin) const override {
        return WithinSettlementReach(settlements_, p, margin);
    }
    const RoadGrading* Grading() const override { return &sites_; }

private:
    const WorldSites& sites_;
    const SettlementWorld& settlements_;
};

// The continent as wildlife sees it. The macro world's dungeon world, once
// built, keeps creatures out of dungeon clearings.
struct WildlifeWorld {
    const MacroWorld& macro;
    const WildlifeSurroundings& surroundings;
};

// Dry, open, gently sloping ground on the map, away from water, roads,
// settlements and dungeon clearings.
bool IsWildlifeSpawnPoint(const WildlifeWorld& world, const WorldPosition& p);

// Salts added to the candidate number, one per kind of wildlife.
inline constexpr uint32_t kDeerSalt = 256;
inline constexpr uint32_t kWolfSalt = 512;
inline constexpr uint32_t kRabbitSalt = 768;
inline constexpr uint32_t kBearSalt = 1024;
inline constexpr uint32_t kRatSalt = 1280;

// What a tile's 4 x 4-tile patch scales wildlife chances by, in [0.4, 1.6).
// Patches group tiles by their numbers divided by 4 toward zero, so tiles -3
// to 3 all share patch 0.
double WildlifePatchFactor(uint64_t seed, TileCoord tile);

// The wildlife a tile offers: up to `request.count` candidates, each present
// with a chance scaled by the request's density and the tile's 4 x 4-tile
// patch. Throws std::invalid_argument "Invalid wildlife density" for a
// density outside [0, 1] or a count outside 0..8.
std::vector<CreatureSpawnRecord> WildlifeSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                         const SpawnProfile& request, uint32_t salt);
std::vector<CreatureSpawnRecord> DeerSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                     const SpawnProfile& request);
std::vector<CreatureSpawnRecord> RabbitSpawnCandidates(const WildlifeWorld& world, TileCoord tile,
                                                       const SpawnProfile& request);

// A tile's wolves, kept 3 units from the tile's deer and from each other.
// Throws std::invalid_argument "Invalid wolf density" for a chance outside
// [0, 1] or a count above 8.
std::vector<CreatureSpawnRecord> WolfPackSpawns(const WildlifeWorld& world, TileCoord tile, float chance,
                                                int32_t count);

// A tile's grizzly bears (kind 8) or rats (kind 5), 4 units clear of its
// deer, rabbits and wolves (and, for rats, bears); empty for other kinds.
std::vector<CreatureSpawnRecord> TileCreatureSpawns(const WildlifeWorld& world, TileCoord tile, CreatureKind kind);

}  // namespace vantrel
