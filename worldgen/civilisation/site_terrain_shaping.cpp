/*
 * Works out the smooth falloff of a cleared site and passes the dungeon clearings on to the macro
 * world, which does the levelling and takes over the dungeon pointer.
 */
#include "worldgen/civilisation/site_terrain_shaping.h"

#include <algorithm>

namespace vantrel {

float ClearingBlendWeight(double distance, float radius, float margin) {
    const double reach = static_cast<double>(radius) + static_cast<double>(margin);
    // Needs a margin above 0, since it divides. Radius 40, margin 20 and distance 50 give t = 0.5
    // and weight 0.5.
    const double t = std::clamp((reach - distance) / static_cast<double>(margin), 0.0, 1.0);
    return static_cast<float>(t * t * (3.0 - 2.0 * t));
}

void LevelDungeonClearings(MacroWorld& world, std::shared_ptr<const DungeonTerrain> dungeons,
                           const std::vector<DungeonClearing>& clearings, float clearingRadius, float clearingMargin) {
    std::vector<WorldPosition> centres;
    centres.reserve(clearings.size());
    for (const DungeonClearing& clearing : clearings) centres.push_back(clearing.centre);
    const float reach = clearingRadius + clearingMargin;
    world.LevelForDungeons(std::move(dungeons), centres, static_cast<double>(reach));
}

}  // namespace vantrel
