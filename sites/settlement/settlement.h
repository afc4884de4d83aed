#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "sites/building/settlement_building.h"
#include "worldgen/civilisation/world_sites.h"

namespace vantrel {

// Site kinds are the civilisation layout's WorldSiteKind, which a settlement
// keeps as a plain number.
inline constexpr int32_t kSiteCity = static_cast<int32_t>(WorldSiteKind::City);        // walled, square
inline constexpr int32_t kSiteCastle = static_cast<int32_t>(WorldSiteKind::Castle);    // a keep
inline constexpr int32_t kSiteVillage = static_cast<int32_t>(WorldSiteKind::Village);  // with farm fields
// Laid out like a village but without farm fields; the layout makes none today.
inline constexpr int32_t kSiteFieldlessVillage = 3;
inline constexpr int32_t kSiteInn = static_cast<int32_t>(WorldSiteKind::Inn);
inline constexpr int32_t kSiteTemple = static_cast<int32_t>(WorldSiteKind::Temple);
inline constexpr int32_t kSiteGuild = static_cast<int32_t>(WorldSiteKind::Guild);

// A straight street piece between two ends, `width` units wide.
struct StreetSegment {
    WorldPosition a;
    WorldPosition b;
    float width = 0.0f;
};

// An unrotated field; its centre's y is ignored.
struct FarmField {
    WorldPosition centre;
    float width = 24.0f;  // world x
    float depth = 32.0f;  // world z
    uint64_t seed = 0;
};

// A green patch of a city's walk grid, kept off the street network.
struct SettlementYard {
    WorldPosition centre;  // centre of the middle cell, at plateau height
    float width = 0.0f;    // world x, odd number of cells
    float depth = 0.0f;    // world z
    uint64_t key = 0;
};

// Side of a city's walk grid in 1-unit cells, centred on the city.
inline constexpr int32_t kWalkGridSide = 172;
inline constexpr int32_t kWalkGridCells = kWalkGridSide * kWalkGridSide;
enum WalkCell : uint8_t {
    kWalkBlocked = 0,  // a shell wall, or not reachable from the centre
    kWalkYard = 1,
    kWalkStreet = 2,
};

// One settlement: the layout of one site of the civilisation layout.
struct Settlement {
    uint64_t seed = 0;
    std::string name;
    uint64_t factionId = 0;       // ruling city's faction, 0 none
    uint64_t organisationId = 0;  // its own (the faction itself for a city)
    int32_t parentSiteIndex = -1;
    uint64_t lordKeepId = 0;
    int32_t siteKind = kSiteVillage;
    WorldPosition centre;
    int32_t waterfrontSide = 0;  // +1/-1: water toward +z/-z; 0 inland
    float plateauHeight = 0.0f;
    float radius = 72.0f;
    float falloffWidth = 72.0f;
    float squareRadius = 12.0f;
    std::vector<uint64_t> buildingIndices;
    std::vector<StreetSegment> streets;
    std::vector<FarmField> farmFields;
    std::vector<SettlementYard> yards;  // cities only
    std::vector<uint8_t> walkGrid;      // cities only: kWalkGridCells values
    int32_t stableIndex = -1;
    float waterfrontParcelDistance = 0.0f;

    bool IsCity() const { return siteKind == kSiteCity; }

    // Cell of a position in the walk grid, -1 outside the 172 x 172 square.
    int32_t WalkCellIndex(const WorldPosition& p) const;
    // Centre of a cell at height 0, normalised.
    WorldPosition WalkCellCentre(int32_t index) const;
    // The cell's value; 0 outside the grid and for settlements without one.
    uint8_t WalkCellValue(const WorldPosition& p) const;
    // Fills the walk grid and replaces the yards from the city's buildings
    // (indices into `buildings`) and streets.
    void BuildWalkGrid(const std::vector<SettlementBuilding>& buildings);
};

}  // namespace vantrel
