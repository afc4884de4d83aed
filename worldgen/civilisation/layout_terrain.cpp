/*
 * Answers the layout's terrain queries by forwarding them to the MacroWorld it refers to. The
 * landform and the settlements may be absent, so queries that need them test for null first and
 * fall back to a fixed answer.
 */
#include "worldgen/civilisation/layout_terrain.h"

#include "worldgen/terrain/macro_world.h"

namespace vantrel {

uint64_t MacroLayoutTerrain::Seed() const { return world_.Seed(); }
int32_t MacroLayoutTerrain::Version() const { return world_.Version(); }
bool MacroLayoutTerrain::HasTerrain() const { return !world_.NoTerrain(); }
bool MacroLayoutTerrain::IsDryLand(const WorldPosition& p) const { return world_.IsDryLand(p); }
float MacroLayoutTerrain::GroundHeight(const WorldPosition& p) const { return world_.GroundHeight(p, nullptr); }
float MacroLayoutTerrain::SlopeAt(const WorldPosition& p) const { return world_.SlopeAt(p); }
int MacroLayoutTerrain::GroundClassAt(const WorldPosition& p) const { return world_.GroundClassAt(p); }
bool MacroLayoutTerrain::HasLandform() const { return world_.Landform() != nullptr; }

float MacroLayoutTerrain::RiverLevelAt(const WorldPosition& p, float margin) const {
    // Without a landform the answer is kNoWater, so callers need not check HasLandform first.
    return world_.Landform() != nullptr ? world_.Landform()->RiverLevelAt(p, margin) : kNoWater;
}

float MacroLayoutTerrain::LakeLevelAt(const WorldPosition& p, float margin) const {
    return world_.Landform() != nullptr ? world_.Landform()->LakeLevelAt(p, margin) : kNoWater;
}

int32_t MacroLayoutTerrain::LandmassIdAt(const WorldPosition& p) const {
    return world_.Landform() != nullptr ? world_.Landform()->CellAt(p).landmass : 0;
}

// The qualified name reaches the free function; unqualified, it would find this member, which
// takes no argument.
std::vector<ShoreSite> MacroLayoutTerrain::ScanShoreSites() const { return vantrel::ScanShoreSites(world_); }

const SettlementSurfaces* MacroLayoutTerrain::StandingSettlements() const {
    // Both steps can yield null: no settlements yet, or settlements whose Surfaces() is null.
    return world_.Settlements() ? world_.Settlements()->Surfaces() : nullptr;
}

}  // namespace vantrel
