#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_site.h"
#include "worldgen/civilisation/site_terrain.h"

namespace vantrel {

// What dungeon placement needs to know of the continent, its settlements and
// its roads. The macro world, the civilisation layout and the settlement
// world answer it together; tests answer it with made-up terrain. Heights
// asked for here ignore dungeon clearings (the dungeon world does not exist
// yet while it is placed).
class DungeonPlacementTerrain {
public:
    virtual ~DungeonPlacementTerrain() = default;
    virtual uint64_t WorldSeed() const = 0;
    // The settlements have been generated (dungeons keep clear of them).
    virtual bool HasSettlements() const = 0;
    virtual float SampleHeight(const WorldPosition& p) const = 0;
    virtual bool OnMap(const WorldPosition& p) const = 0;
    // Rivers and lakes exist (a landform); their levels within `margin` of
    // p, or -1e9 when none reaches.
    virtual bool HasLandform() const = 0;
    virtual float RiverLevelAt(const WorldPosition& p, float margin) const = 0;
    virtual float LakeLevelAt(const WorldPosition& p, float margin) const = 0;
    // Some settlement's centre is nearer than the sum of its two radii plus
    // `clearance`.
    virtual bool NearSettlement(const WorldPosition& p, float clearance) const = 0;
    // Some road passes within `radius`.
    virtual bool NearRoad(const WorldPosition& p, float radius) const = 0;
    virtual bool IsSettlementBuildingId(uint64_t id) const = 0;
};

// The terrain test of a candidate site centre.
bool IsDungeonSiteSuitable(const DungeonPlacementTerrain& terrain, const WorldPosition& p,
                           const DungeonPlacementLimits& limits);

// Everything about a site that its placement hash decides: id, layout seed,
// kind, size class, budgets, level count and entrance measures. Position and
// yaw are left to the placement. Throws std::invalid_argument "Empty dungeon
// weights" when no kind or size has a positive weight.
DungeonSite DrawDungeonSite(uint64_t placementHash, uint64_t worldSeed, const DungeonPlacementLimits& limits);

// Every wilderness dungeon of a world, placed once from the seed and never
// changed afterwards: read without locks from any thread.
class DungeonWorld : public DungeonTerrain {
public:
    // Validates the limits and places the sites. Throws std::invalid_argument
    // "Dungeons require claimed settlement space first", "Invalid dungeon
    // placement limits", "Invalid dungeon size budgets" or "Invalid dungeon
    // weights".
    DungeonWorld(const DungeonPlacementTerrain& terrain, const DungeonPlacementLimits& limits);

    const DungeonPlacementLimits& Limits() const { return limits_; }
    // In placement order; a site's index here is its site index.
    const std::vector<DungeonSite>& Sites() const { return sites_; }
    // Null for id 0 and unknown ids.
    const DungeonSite* FindSite(uint64_t id) const;
    // Indices of sites whose 20 x 20 landmark square overlaps the tile; a
    // shared empty list for other tiles.
    const std::vector<uint32_t>& SitesInTile(TileCoord tile) const;
    // Ground-levelling weight at p of the first clearing that reaches it:
    // 1 inside the core radius, smoothly 0 at core + margin. When a site
    // reaches p and `height` is not null, its ground height goes there.
    float ClearingWeight(const WorldPosition& p, float* height) const override;

    // Drops from each list the placements whose clearing weight exceeds 0.9,
    // keeping the order of the rest. Elements carry a `position` member.
    template <typename A, typename B, typename C, typename D>
    void RemovePlacementsNearSites(std::vector<A>& a, std::vector<B>& b, std::vector<C>& c,
                                   std::vector<D>& d) const {
        RemoveNear(a);
        RemoveNear(b);
        RemoveNear(c);
        RemoveNear(d);
    }

private:
    template <typename T>
    void RemoveNear(std::vector<T>& list) const {
        std::erase_if(list, [this](const T& e) { return ClearingWeight(e.position, nullptr) > 0.9f; });
    }

    void Place(const DungeonPlacementTerrain& terrain);
    void BuildIndexes();

    DungeonPlacementLimits limits_;
    std::vector<DungeonSite> sites_;
    std::unordered_map<uint64_t, uint32_t> byId_;
    std::unordered_map<TileCoord, std::vector<uint32_t>, TileCoordHasher> landmarks_;
    std::unordered_map<TileCoord, std::vector<uint32_t>, TileCoordHasher> clearings_;
};

}  // namespace vantrel
