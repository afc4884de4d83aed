#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math/world_position.h"
#include "sites/dungeon/dungeon_layout.h"

namespace vantrel {

class World;

// One rock-formation sprite that caves are dressed with. Categories 2 and 3
// hang under the ceiling, 4 and 5 stand on the floor in clusters; 0 and 1
// are catalogued (their textures load with the rest) but never planned.
struct CaveDecorationAsset {
    std::string name;
    int32_t category = 0;
    float baseHeight = 0.0f;  // units
    int32_t x = 0;            // sprite rectangle, pixels
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The 26 rows, built once on first use (thread-safe), alive for the run.
const std::vector<CaveDecorationAsset>& CaveDecorationCatalogue();

struct PlannedCaveDecoration {
    uint64_t catalogueIndex = 0;
    WorldPosition position;  // dungeon space, tile (0, 0); the sprite's foot
    float width = 0.0f;      // units
    float height = 0.0f;

    friend bool operator==(const PlannedCaveDecoration&, const PlannedCaveDecoration&) = default;
};

// Where a cave's decorations go: up to four ceiling pieces and up to four
// floor pieces per module, clear of treasure and of the arrival point. The
// same layout always gives the same plan; other styles get none.
std::vector<PlannedCaveDecoration> PlanCaveDecorations(const DungeonLayout& layout);

// Plans and adds one flat, non-colliding sprite entity per decoration.
void SpawnCaveDecorations(const DungeonLayout& layout, World& world);

}  // namespace vantrel
