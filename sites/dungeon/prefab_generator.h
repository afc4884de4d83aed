#pragma once

#include <cstdint>
#include <utility>

#include "sites/dungeon/dungeon_layout.h"
#include "sites/dungeon/dungeon_site.h"

namespace vantrel {

// Bounds on layout generation. The defaults are the values the dungeon
// interior passes.
struct DungeonGenerationLimits {
    int32_t gridRadius = 12;        // 4..20 cells each way from the entrance
    int32_t backboneAttempts = 64;  // 1..256
    int32_t branchTries = 256;      // 0..4096
    int32_t branchLimit = 32;       // 0..128
    int32_t branchLength = 4;       // 1..8
    int32_t loopLimit = 4;          // 0..64
    float branchChance = 0.85f;     // 0..1
    float loopChance = 0.6f;        // 0..1
};

// The generators' random stream: each draw advances the state to
// HashMix64(state + 0x9E3779B97F4A7C15) and returns it.
struct DungeonDrawStream {
    uint64_t h = 0;

    uint64_t Next();
};

// The layout of a site: version 1 from prefab modules (and caves of every
// version), versions 2 and 3 of other kinds from the constructed generator.
// The same site and limits always give the same layout. Throws
// std::invalid_argument "Invalid dungeon generation limits" or "Unsupported
// dungeon layout version", and std::runtime_error when generation or
// validation fails.
DungeonLayout GenerateDungeonLayout(const DungeonSite& site, const DungeonGenerationLimits& limits);

// A prefab kind (1..8) and rotation whose passage sockets cover every bit of
// `mask`, picked by one draw among candidates weighted by style. Throws
// std::runtime_error "No compatible dungeon prefab".
std::pair<DungeonModuleKind, int32_t> ChooseDungeonPrefab(int32_t style, uint32_t mask, DungeonDrawStream& stream);

}  // namespace vantrel
