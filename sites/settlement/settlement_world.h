#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "core/world/static_box.h"
#include "sites/building/settlement_building.h"
#include "sites/settlement/population/organisation.h"
#include "sites/settlement/settlement.h"
#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

// A boat moored beside a pier.
struct BoatMooring {
    WorldPosition position;  // y = -2.5
    float yaw = 0.0f;        // 0 when the water lies toward +z, else 180
    float length = 5.0f;     // 8 at cities
};

// A port or a carriage stop.
struct TravelStop {
    uint64_t id = 0;
    int32_t settlementIndex = 0;
    uint8_t port = 0;  // 1 port, 0 carriage stop
    WorldPosition arrival;
    WorldPosition operatorSpot;
    WorldPosition pad;  // y is the pad height
    float yaw = 0.0f;
};

// One site of the civilisation layout as the settlement generator reads it.
struct SettlementSiteInput {
    uint64_t id = 0;
    int32_t kind = kSiteVillage;
    WorldPosition position;
    int32_t ownerIndex = -1;  // site this one hangs from, -1 none
    WorldPosition roadNode;   // where its roads start
    int32_t factionIndex = -1;
    std::string name;
    int32_t waterfrontSide = 0;
};

// One road of the civilisation layout: a polyline.
struct SettlementRoadInput {
    bool major = false;
    std::vector<WorldPosition> points;
};

// Everything the generator reads of a world: the terrain's seed, version and
// plain height, and the civilisation layout's sites and roads.
struct SettlementWorldInput {
    uint64_t seed = 0;
    int32_t version = 5;
    std::function<float(const WorldPosition&)> sampleHeight;
    std::vector<SettlementSiteInput> sites;
    std::vector<SettlementRoadInput> roads;
};

// Every settlement of a generated world. Built whole by its constructor and
// never changed afterwards, so any thread may read it without locks. The
// macro world holds it as the terrain's settlement shaping.
class SettlementWorld final : public SettlementTerrain, public SettlementSurfaces {
public:
    // Lays out every site. Throws std::runtime_error when a settlement cannot
    // be laid out; no world is made then.
    explicit SettlementWorld(const SettlementWorldInput& input);
    // The same from a macro world and its civilisation layout.
    SettlementWorld(const MacroWorld& macro, const WorldSites& layout);
    // An empty world, filled by hand (tests and tools), then IndexTiles.
    SettlementWorld() = default;

    std::map<uint64_t, Organisation> organisations;  // inserting a present id keeps the first
    std::vector<Settlement> settlements;              // index i is site i
    std::vector<SettlementBuilding> buildings;        // index = building index
    std::vector<StaticBox> pierBoxes;                 // groups of deck, post, post
    std::vector<WorldPosition> streetLamps;
    std::vector<BoatMooring> boatMoorings;
    std::vector<TravelStop> travelStops;
    std::vector<std::string> warnings;
    bool detailedShaping = false;  // macro version above 3
    std::unordered_map<uint64_t, uint64_t> buildingIdMap;
    std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher> buildingTileMap;
    std::unordered_map<TileCoord, std::vector<uint64_t>, TileCoordHasher> settlementTileMap;

    // Lookups.
    const SettlementBuilding* FindBuilding(uint64_t id) const;
    // Building indices registered for a tile; one shared empty list when none.
    const std::vector<uint64_t>& BuildingsInTile(TileCoord tile) const;
    const std::vector<uint64_t>& SettlementsInTile(TileCoord tile) const;

    // Position tests; a position whose tile no settlement reaches answers false, 0 or null.
    bool IsInsideCityWalls(const WorldPosition& p) const;
    bool IsYardSquare(const WorldPosition& p, float halfSize) const;
    const FarmField* FindFarmFieldAt(const WorldPosition& p, float margin) const;
    // 0 none, 1 trodden ground, 2 paved.
    int StreetSurfaceAt(const WorldPosition& p) const override;
    bool IsOnQuayOrPier(const WorldPosition& p, float margin) const;
    // Whether a street lamp may stand at `spot` in settlement
    // `settlementIndex`: not on a quay or pier, the central square, a
    // carriage-stop pad, a yard, a farm field, a street, a city gate, a
    // building or paddock, or a door path. False for an index outside the
    // settlement list. The lamp placement and the street-lamp tests share it.
    bool IsLampSpotClear(int32_t settlementIndex, const WorldPosition& spot) const;
    // True when a prop of this radius (or half this width when the radius is
    // not positive) would stand on settlement ground.
    bool IsPlacementBlocked(const WorldPosition& p, float radius, float width) const;

    // Ground shaping: how settlements flatten the terrain around them.
    // Weight 0..1 (1 on a plateau or the stable's yard); the weighted plateau
    // height goes to *plateau when given and some settlement reaches p.
    float ClearingWeight(const WorldPosition& p, float* plateau) const override;
    // One height-map sample after shaping; `natural` where no settlement reaches.
    float ShapedHeightAt(const WorldPosition& p, float natural) const override;
    bool ShapesTile(TileCoord tile) const override { return !SettlementsInTile(tile).empty(); }
    // Harbour channels, quay ramps, building pads and stable lanes (detailed
    // shaping only; unchanged otherwise).
    float RefineShapedHeight(const WorldPosition& p, float height) const override;
    // What the ground surface query asks of settlements.
    bool IsWithinCityGrounds(const WorldPosition& p) const override { return IsInsideCityWalls(p); }
    const SettlementSurfaces* Surfaces() const override { return this; }
    bool IsOnFarmField(const WorldPosition& p, float margin) const override {
        return FindFarmFieldAt(p, margin) != nullptr;
    }
    // Inside city walls open ground is the yards.
    bool IsWalkableSquare(const WorldPosition& p, float halfSize) const override { return IsYardSquare(p, halfSize); }

    // Drops every blocked placement from each list, keeping the others' order.
    // A placement has `position`, `radius` and `width`.
    template <class Placement, size_t N>
    void RemoveBlockedPlacements(std::array<std::vector<Placement>, N>& layers) const {
        for (auto& layer : layers) {
            std::erase_if(layer, [this](const Placement& placement) {
                return IsPlacementBlocked(placement.position, placement.radius, placement.width);
            });
        }
    }

    // Layout operations the generator builds with; see settlement_placement.h.
    struct InnWish {
        bool wanted = false;    // the next building with an interior becomes an inn
        bool promoted = false;  // one already did
    };
    // Appends a building to settlement `settlementIndex` with its identity and
    // organisation; returns its building index. Throws std::runtime_error
    // "Duplicate settlement identity" when the derived id is 0 or taken.
    uint64_t AddBuilding(int32_t settlementIndex, SettlementBuilding candidate, InnWish& inn);
    // City wall pieces at layout-frame offsets (see settlement_placement.h).
    void AddCityWallTower(int32_t settlementIndex, double a, double b, float size, InnWish& inn);
    // Steps first..last of wall side 0 (-x), 1 (+x), 2 (-z) or 3 (+z).
    void AddCityWallSegment(int32_t settlementIndex, int32_t side, int32_t first, int32_t last, InnWish& inn);
    // A deck with two posts reaching the ground, appended to the pier boxes.
    void AddWoodenDeck(int32_t settlementIndex, double a, double b, double width, double length,
                       const std::function<float(const WorldPosition&)>& sampleHeight);
    // Builds the building and settlement tile maps from the finished records.
    void IndexTiles();
};

// Frays the border of paved or trodden ground on a half-unit lattice: true
// where ground at edge value e (positive inside) still counts as surfaced.
bool WornEdgeNoise(const WorldPosition& p, uint64_t seed, double edge, double softness, double amplitude);

}  // namespace vantrel
