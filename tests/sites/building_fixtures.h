#pragma once

// Hand-made building records for the interior, shell and standing-spot tests.

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "core/math/hash.h"
#include "sites/building/settlement_building.h"

namespace vantrel::testing {

// The first id from `start` whose building has the wanted number of wings.
inline uint64_t IdWithWings(SettlementBuilding b, size_t wings, uint64_t start = 1) {
    for (uint64_t id = start; id < start + 10000; ++id) {
        b.id = id;
        if (b.ShapeWings().size() == wings) return id;
    }
    throw std::logic_error("no id with that wing count");
}

// A building with an interior at the origin, height 4 per storey.
inline SettlementBuilding MakeBuilding(int32_t kind, int32_t sizeClass, float width, float depth, size_t wings,
                                       float doorOffset = 0.0f) {
    SettlementBuilding b;
    b.kind = kind;
    b.sizeClass = sizeClass;
    b.width = width;
    b.depth = depth;
    b.roofHeight = 3.0f;
    b.doorOffset = doorOffset;
    const int32_t storeys = kind == kBuildingCastle ? 3 : (sizeClass != 0 ? 2 : 1);
    b.height = 4.0f * static_cast<float>(storeys);
    b.id = IdWithWings(b, wings);
    return b;
}

// Same, with an id whose interior seed has the wanted parity (a size-class-0
// house gets a back room only for an odd seed).
inline SettlementBuilding MakeHouseWithSeedParity(bool odd, float width, float depth) {
    SettlementBuilding b = MakeBuilding(kBuildingHouse, 0, width, depth, 1);
    for (uint64_t start = b.id;; start = b.id + 1) {
        b.id = IdWithWings(b, 1, start);
        if (((b.InteriorSeed() & 1u) != 0) == odd) return b;
    }
}

}  // namespace vantrel::testing
