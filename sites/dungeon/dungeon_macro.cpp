/*
 * Connects dungeon placement to the macro world. Terrain questions go to the macro world's
 * landform, and BuildDungeonWorld places the sites on the ground as it stands before handing them
 * over for levelling. Settlements must be in the macro world first, and a dungeon world already
 * held there is returned as it is.
 */
#include "sites/dungeon/dungeon_macro.h"

#include <stdexcept>
#include <vector>

#include "sites/settlement/generation/settlement_world_build.h"
#include "worldgen/civilisation/site_terrain_shaping.h"
#include "worldgen/terrain/macro_landform.h"

namespace vantrel {

// Without a landform the result is far below the -1e8 limit that IsDungeonSiteSuitable tests, so
// it reads as no water.
float MacroDungeonTerrain::RiverLevelAt(const WorldPosition& p, float margin) const {
    const MacroLandform* landform = macro_.Landform();
    return landform ? landform->RiverLevelAt(p, margin) : -1e9f;
}

float MacroDungeonTerrain::LakeLevelAt(const WorldPosition& p, float margin) const {
    const MacroLandform* landform = macro_.Landform();
    return landform ? landform->LakeLevelAt(p, margin) : -1e9f;
}

bool WithinSettlementReach(const SettlementWorld& settlements, const WorldPosition& p, float margin) {
    for (const Settlement& s : settlements.settlements) {
        const double reach = static_cast<double>(s.radius) + static_cast<double>(s.falloffWidth) + margin;
        if (WorldPosition::PlanarDistance(p, s.centre) < reach) return true;
    }
    return false;
}

std::shared_ptr<const DungeonWorld> DungeonWorldOf(const MacroWorld& macro) {
    // The cast gives null both when nothing is held and when the held object is of another type.
    return std::dynamic_pointer_cast<const DungeonWorld>(macro.Dungeons());
}

std::shared_ptr<const DungeonWorld> BuildDungeonWorld(MacroWorld& macro, const DungeonCivilisation& civilisation,
                                                      const DungeonPlacementLimits& limits) {
    // A later call therefore ignores its civilisation and limits.
    if (macro.Dungeons()) return DungeonWorldOf(macro);
    const MacroDungeonTerrain terrain(macro, civilisation);
    auto world = std::make_shared<const DungeonWorld>(terrain, limits);
    std::vector<DungeonClearing> clearings;
    clearings.reserve(world->Sites().size());
    for (const DungeonSite& site : world->Sites()) clearings.push_back({site.position});
    // Levelling comes after construction, so site choice and entrance yaw rest on heights sampled
    // before any clearing was cut.
    LevelDungeonClearings(macro, world, clearings, limits.coreRadius, limits.clearingMargin);
    return world;
}

std::shared_ptr<const DungeonWorld> BuildDungeonWorld(MacroWorld& macro, const WorldSites& sites,
                                                      const DungeonPlacementLimits& limits) {
    if (macro.Dungeons()) return DungeonWorldOf(macro);
    const SettlementWorld* settlements = SettlementWorldOf(macro);
    if (!settlements) throw std::invalid_argument("Dungeons require claimed settlement space first");
    const SettlementDungeonCivilisation civilisation(
        *settlements, [&sites](const WorldPosition& p, float radius) { return sites.RoadKindAt(p, false, radius) != 0; });
    return BuildDungeonWorld(macro, civilisation, limits);
}

}  // namespace vantrel
