#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

struct SettlementBuilding;

// The bed a building offers guests (rented at inns): saved records name it
// by key.
struct GuestBedSpot {
    uint64_t bedKey = 0;
    uint64_t buildingId = 0;
    WorldPosition position;  // interior coordinates, tile (0, 0)
    bool rentable = false;   // inns only

    friend bool operator==(const GuestBedSpot&, const GuestBedSpot&) = default;
};

// The key of a building's guest bed: HashMix64(building id ^ "BEDGUEST") | 1.
uint64_t GuestBedKey(uint64_t buildingId);

// The guest bed of a building: in the last ground-floor room of its
// interior. Throws std::invalid_argument "Structure has no interior" for a
// building without one.
GuestBedSpot BuildingGuestBedSpot(const SettlementBuilding& building);

// A treasure placement of a dungeon: saved records refer to it by key.
struct TreasureSpot {
    uint64_t key = 0;
    int32_t moduleId = 0;    // module index + 1
    WorldPosition position;  // dungeon space, tile (0, 0)
    int32_t gold = 0;
    int32_t vaseCount = 1;   // 1 or 2
    int32_t goblet = 0;      // 0 or 1

    friend bool operator==(const TreasureSpot&, const TreasureSpot&) = default;
};

// The seeded treasure spots of a layout: up to one per chamber, dead end and
// terminal chamber (two in a large chamber), each on clear floor away from
// sockets, creatures and other spots. Rebuilds the layout's geometry in a
// scratch world: call once per use, not per frame. Every caller passes 0.55.
std::vector<TreasureSpot> TreasureSpots(const DungeonLayout& layout, float chance);

}  // namespace vantrel
