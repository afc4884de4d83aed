#pragma once

// Hand-made settlement worlds: settlements and buildings placed by the test,
// indexed like a generated world.

#include <cstdint>

#include "building_fixtures.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel::testing {

inline Settlement MakeSettlement(int32_t siteKind, double x, double z, float plateau) {
    Settlement s;
    s.siteKind = siteKind;
    // Through a signed integer: a settlement west or south of the origin has a
    // negative sum, which no unsigned type holds.
    s.seed = HashMix64(static_cast<uint64_t>(static_cast<int64_t>(x * 7 + z * 13)) + static_cast<uint64_t>(siteKind));
    s.centre = PositionAtWorld(x, z, plateau);
    s.plateauHeight = plateau;
    if (siteKind == kSiteCity) {
        s.radius = 130.10765f;
        s.falloffWidth = 79.19596f;
        s.squareRadius = 16.263456f;
    } else if (siteKind == kSiteCastle) {
        s.radius = 80.0f;
        s.squareRadius = 9.0f;
    }
    return s;
}

// Appends a building to settlement `index` at world (x, z) and returns its building index.
inline uint64_t PlaceBuilding(SettlementWorld& world, int32_t index, SettlementBuilding b, double x, double z) {
    Settlement& s = world.settlements[static_cast<size_t>(index)];
    b.settlementIndex = index;
    b.position = PositionAtWorld(x, z, s.plateauHeight);
    // Keep the id's wing count (the interiors depend on it) but never repeat an id.
    if (b.id == 0) b.id = 1;
    const size_t wings = b.ShapeWings().size();
    while (world.buildingIdMap.count(b.id) != 0) b.id = IdWithWings(b, wings, b.id + 1);
    const uint64_t buildingIndex = world.buildings.size();
    world.buildings.push_back(b);
    world.buildingIdMap[b.id] = buildingIndex;
    s.buildingIndices.push_back(buildingIndex);
    return buildingIndex;
}

}  // namespace vantrel::testing
