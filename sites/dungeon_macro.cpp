/*
 * Answers the dungeon placement's questions about water levels and nearby settlements from the
 * macro world, and attaches dungeons to that world. BuildDungeonWorld wraps the macro world as
 * terrain, lets the DungeonWorld constructor settle the sites, then has the ground levelled around
 * them.
 */
#include "sites/dungeon_macro.h"

#include <vector>

#include "worldgen/macro_landform.h"

namespace vantrel {

float MacroDungeonTerrain::RiverLevelAt(const WorldPosition& p, float margin) const {
    const MacroLandform* landform = macro_.Landform();
    // Without a landform the level is -1e9, far below real ground, so a comparison against it
    // finds no water.
    return landform ? landform->RiverLevelAt(p, margin) : -1e9f;
}

float MacroDungeonTerrain::LakeLevelAt(const WorldPosition& p, float margin) const {
    const MacroLandform* landform = macro_.Landform();
    return landform ? landform->LakeLevelAt(p, margin) : -1e9f;
}

bool SettlementDungeonCivilisation::NearSettlement(const WorldPosition& p, float clearance) const {
    for (const Settlement& s : settlements_.settlements) {
        const double reach = static_cast<double>(s.radius) + static_cast<double>(s.falloffWidth) + clearance;
        if (WorldPosition::PlanarDistance(p, s.centre) < reach) return true;
    }
    return false;
}

std::shared_ptr<const DungeonWorld> DungeonWorldOf(const MacroWorld& macro) {
    return std::dynamic_pointer_cast<const DungeonWorld>(macro.Dungeons());
}

std::shared_ptr<const DungeonWorld> BuildDungeonWorld(MacroWorld& macro, const DungeonCivilisation& civilisation,
                                                      const DungeonPlacementLimits& limits) {
    // A second call returns the existing dungeons and ignores its `civilisation` and `limits`; the
    // result is null if the stored object is not a DungeonWorld.
    if (macro.Dungeons()) return DungeonWorldOf(macro);
    const MacroDungeonTerrain terrain(macro, civilisation);
    auto world = std::make_shared<const DungeonWorld>(terrain, limits);
    std::vector<WorldPosition> centres;
    centres.reserve(world->Sites().size());
    for (const DungeonSite& site : world->Sites()) centres.push_back(site.position);
    // Levelling needs the site positions, so it follows construction.
    macro.LevelForDungeons(world, centres,
                           static_cast<double>(limits.coreRadius) + static_cast<double>(limits.clearingMargin));
    return world;
}

}  // namespace vantrel
