#pragma once

#include <cstdint>
#include <vector>

#include "core/math/world_position.h"
#include "worldgen/civilisation/site_terrain.h"
#include "worldgen/terrain/shore_sites.h"

namespace vantrel {

// What the civilisation layout reads of the continent. The layout never
// writes terrain; every query is pure for the lifetime of one layout build.
// Heights are the plain map (no road grading, no site shaping).
class LayoutTerrain {
public:
    virtual ~LayoutTerrain() = default;

    virtual uint64_t Seed() const = 0;
    virtual int32_t Version() const = 0;
    // False for a world built without terrain: its layout is empty.
    virtual bool HasTerrain() const = 0;

    virtual bool IsDryLand(const WorldPosition& p) const = 0;
    // Drawn ground height, units.
    virtual float GroundHeight(const WorldPosition& p) const = 0;
    // Gradient magnitude, height change per unit.
    virtual float SlopeAt(const WorldPosition& p) const = 0;
    // Natural ground class: 0 sand, 1 meadow, 2 bedrock.
    virtual int GroundClassAt(const WorldPosition& p) const = 0;

    // River and lake levels within `margin` of p; -1e9 when none. Worlds
    // without a landform answer -1e9 and HasLandform() is false.
    virtual bool HasLandform() const = 0;
    virtual float RiverLevelAt(const WorldPosition& p, float margin) const = 0;
    virtual float LakeLevelAt(const WorldPosition& p, float margin) const = 0;
    // Landmass id of the landform cell nearest to p; 0 for none.
    virtual int32_t LandmassIdAt(const WorldPosition& p) const = 0;

    // Coastal site candidates, best first; empty before version 3.
    virtual std::vector<ShoreSite> ScanShoreSites() const = 0;

    // The surfaces of the settlements standing on the map; null until the
    // settlement world exists (always during a layout build).
    virtual const SettlementSurfaces* StandingSettlements() const { return nullptr; }
};

// The layout's view of a MacroWorld: plain heights (no road grading), its
// landform and its shore-site scan. Holds a reference; the world must outlive it.
class MacroLayoutTerrain : public LayoutTerrain {
public:
    explicit MacroLayoutTerrain(const MacroWorld& world) : world_(world) {}

    uint64_t Seed() const override;
    int32_t Version() const override;
    bool HasTerrain() const override;
    bool IsDryLand(const WorldPosition& p) const override;
    float GroundHeight(const WorldPosition& p) const override;
    float SlopeAt(const WorldPosition& p) const override;
    int GroundClassAt(const WorldPosition& p) const override;
    bool HasLandform() const override;
    float RiverLevelAt(const WorldPosition& p, float margin) const override;
    float LakeLevelAt(const WorldPosition& p, float margin) const override;
    int32_t LandmassIdAt(const WorldPosition& p) const override;
    std::vector<ShoreSite> ScanShoreSites() const override;
    const SettlementSurfaces* StandingSettlements() const override;

private:
    const MacroWorld& world_;
};

}  // namespace vantrel
