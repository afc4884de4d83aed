#pragma once

#include <array>
#include <cstdint>

#include "core/math/world_position.h"

namespace vantrel {

// The kind of a wilderness dungeon, also the style of its layout, decoration
// and creatures.
enum class DungeonKind : int32_t {
    Cave = 0,
    Mine = 1,
    Crypt = 2,
    AbandonedFort = 3,
};

inline constexpr int32_t kDungeonKindCount = 4;

// "Cave", "Mine", "Crypt" or "Abandoned Fort"; callers pass 0..3 (anything
// else reads as "Abandoned Fort").
const char* DungeonKindName(int32_t kind);

// What the game hands to the dungeon placement; DungeonWorld keeps a copy.
// The defaults are the game's values.
struct DungeonPlacementLimits {
    int32_t layoutVersion = 3;
    uint32_t siteCount = 300;
    int32_t attempts = 40000;
    float spacing = 320.0f;             // between site centres
    float settlementClearance = 100.0f;
    float roadClearance = 72.0f;
    float coreRadius = 24.0f;           // fully levelled ground
    float clearingMargin = 24.0f;       // blend back to natural ground
    float heightSpread = 14.0f;         // largest ground spread across a site
    std::array<int32_t, 3> moduleBudget = {20, 40, 72};
    std::array<int32_t, 3> backboneBudget = {13, 23, 35};
    float secondLevelChance = 0.75f;    // size class 1
    std::array<int32_t, 4> kindWeights = {3, 3, 2, 2};
    std::array<int32_t, 3> sizeWeights = {3, 5, 2};

    friend bool operator==(const DungeonPlacementLimits&, const DungeonPlacementLimits&) = default;
};

// One wilderness dungeon.
struct DungeonSite {
    uint64_t id = 0;              // nonzero; unique among sites and settlement buildings
    uint64_t layoutSeed = 0;
    uint64_t placementHash = 0;   // everything below was drawn from it
    DungeonKind kind = DungeonKind::Cave;
    int32_t sizeClass = 0;        // 0, 1 or 2
    WorldPosition position;       // centre; y is the (even) ground height
    float yaw = 0.0f;             // entrance yaw: 0, 90, 180 or 270
    float entranceWidth = 0.0f;   // side to side
    float entranceDepth = 0.0f;   // front to back
    float entranceThird = 0.0f;   // carried, never read
    int32_t layoutVersion = 3;
    int32_t moduleBudget = 0;
    int32_t backboneBudget = 0;
    int32_t levelCount = 1;       // 1 to 3

    // The point in front of the entrance, entrance depth / 2 + offset from the
    // centre, at the centre's height.
    WorldPosition EntranceFrontPoint(float offset) const;
    // Compass heading of the entrance: fmod(360 - yaw, 360).
    float HeadingDegrees() const;

    friend bool operator==(const DungeonSite&, const DungeonSite&) = default;
};

}  // namespace vantrel
