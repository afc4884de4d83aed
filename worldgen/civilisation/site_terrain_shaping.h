#pragma once

#include <memory>
#include <vector>

#include "core/math/world_position.h"
#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// How strongly a cleared site flattens ground `distance` units from its
// centre: 1 within `radius`, easing smoothly (t^2 (3 - 2t)) to 0 at
// radius + margin, 0 beyond.
float ClearingBlendWeight(double distance, float radius, float margin);

// A wilderness clearing: its centre, with the site height in y.
struct DungeonClearing {
    WorldPosition centre;
};

// Levels the map under the dungeon clearings once: every sample within
// radius + margin of a site (summed in float, as the limits hold them) is
// blended toward the height the dungeon world answers there, site by site in
// order, then the dungeon world is stored in the macro world. Does nothing
// when the world already has one.
void LevelDungeonClearings(MacroWorld& world, std::shared_ptr<const DungeonTerrain> dungeons,
                           const std::vector<DungeonClearing>& clearings, float clearingRadius, float clearingMargin);

}  // namespace vantrel
