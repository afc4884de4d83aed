#pragma once

#include <cstdint>
#include <vector>

#include "core/world_position.h"

namespace vantrel {

// A coastal site candidate: a flat patch set back from a north- or
// south-facing shore. side is the direction along z in which the water lies.
struct ShoreSite {
    WorldPosition position;
    int32_t side = 0;
    int32_t landmassId = 0;
    int32_t landmassCells = 0;
    bool large = false;
};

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
};

}  // namespace vantrel
