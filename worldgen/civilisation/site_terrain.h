#pragma once

#include "core/math/world_position.h"

namespace vantrel {

class MacroWorld;

// What the ground's surface classes need of the settlements standing on the
// map (streets, city grounds, fields).
class SettlementSurfaces {
public:
    virtual ~SettlementSurfaces() = default;
    virtual bool IsWithinCityGrounds(const WorldPosition& p) const = 0;
    // 0 none, 1 a settlement street, 2 a city's grounds.
    virtual int StreetSurfaceAt(const WorldPosition& p) const = 0;
    virtual bool IsOnFarmField(const WorldPosition& p, float margin) const = 0;
};

// What the terrain needs of the settlement world once it exists: how the
// settlements flatten and refine the ground. The settlement world implements
// it; a MacroWorld holds it read-only and shares it with its other holders.
class SettlementTerrain {
public:
    virtual ~SettlementTerrain() = default;
    // Flattening weight 0..1 at p (1 on a plateau); the plateau height is
    // written to *plateau when not null and the weight is above 0.
    virtual float ClearingWeight(const WorldPosition& p, float* plateau) const = 0;
    // One height-map sample after settlement shaping; `natural` where no
    // settlement reaches.
    virtual float ShapedHeightAt(const WorldPosition& p, float natural) const = 0;
    // False when ShapedHeightAt leaves every sample of the tile natural, so
    // a caller sweeping the whole map can pass the tile by.
    virtual bool ShapesTile(TileCoord) const { return true; }
    // Final touch of a ground node height (waterfronts, building surroundings).
    virtual float RefineShapedHeight(const WorldPosition& p, float height) const = 0;
    // True when a settlement's walkability grid marks the whole square free.
    virtual bool IsWalkableSquare(const WorldPosition& p, float halfSize) const = 0;
    // The surfaces of the same settlements; null for shaping that has none.
    virtual const SettlementSurfaces* Surfaces() const { return nullptr; }
};

// What the terrain needs of the dungeon world: the cleared ground around
// each wilderness dungeon entrance.
class DungeonTerrain {
public:
    virtual ~DungeonTerrain() = default;
    // Weight 0..1 of the first site near p; the site height is written to
    // *siteHeight when not null and a site is near (left untouched otherwise).
    virtual float ClearingWeight(const WorldPosition& p, float* siteHeight) const = 0;
};

// What the ground queries need of a civilisation layout: heights pulled
// toward nearby roads (unchanged where no road is near).
class RoadGrading {
public:
    virtual ~RoadGrading() = default;
    virtual float RoadGradedHeight(const MacroWorld& world, const WorldPosition& p, float height) const = 0;
};

}  // namespace vantrel
