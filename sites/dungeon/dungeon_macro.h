#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "sites/dungeon/dungeon_world.h"
#include "sites/settlement/settlement_world.h"
#include "worldgen/civilisation/world_sites.h"
#include "worldgen/terrain/macro_world.h"

namespace vantrel {

// What placement needs of the civilisation: the settlement world and the
// layout's roads answer it.
class DungeonCivilisation {
public:
    virtual ~DungeonCivilisation() = default;
    // Some settlement's centre is nearer than the sum of its two radii plus
    // `clearance`.
    virtual bool NearSettlement(const WorldPosition& p, float clearance) const = 0;
    // WorldSites::RoadKindAt(p, no paving test, radius) finds a road.
    virtual bool NearRoad(const WorldPosition& p, float radius) const = 0;
    virtual bool IsSettlementBuildingId(uint64_t id) const = 0;
};

// Whether p lies nearer to some settlement's centre than its radius + falloff
// width + margin: what dungeons and wildlife keep clear of.
bool WithinSettlementReach(const SettlementWorld& settlements, const WorldPosition& p, float margin);

// The settlement half of the civilisation: the settlements' reach and
// building ids come from the settlement world, the road test from the
// civilisation layout (no roads when it is empty).
class SettlementDungeonCivilisation : public DungeonCivilisation {
public:
    using RoadTest = std::function<bool(const WorldPosition&, float radius)>;

    SettlementDungeonCivilisation(const SettlementWorld& settlements, RoadTest roadWithin)
        : settlements_(settlements), roadWithin_(std::move(roadWithin)) {}

    // Nearer than a settlement's radius + falloff width + clearance.
    bool NearSettlement(const WorldPosition& p, float clearance) const override {
        return WithinSettlementReach(settlements_, p, clearance);
    }
    bool NearRoad(const WorldPosition& p, float radius) const override { return roadWithin_ && roadWithin_(p, radius); }
    bool IsSettlementBuildingId(uint64_t id) const override { return settlements_.FindBuilding(id) != nullptr; }

private:
    const SettlementWorld& settlements_;
    RoadTest roadWithin_;
};

// Placement terrain read from a macro world (heights, map, rivers, lakes;
// settlements count as claimed once the macro world holds its settlement
// world) and a civilisation.
class MacroDungeonTerrain : public DungeonPlacementTerrain {
public:
    MacroDungeonTerrain(const MacroWorld& macro, const DungeonCivilisation& civilisation)
        : macro_(macro), civilisation_(civilisation) {}

    uint64_t WorldSeed() const override { return macro_.Seed(); }
    bool HasSettlements() const override { return macro_.Settlements() != nullptr; }
    float SampleHeight(const WorldPosition& p) const override { return macro_.SampleHeight(p); }
    bool OnMap(const WorldPosition& p) const override { return MacroMapUV(p).has_value(); }
    bool HasLandform() const override { return macro_.Landform() != nullptr; }
    float RiverLevelAt(const WorldPosition& p, float margin) const override;
    float LakeLevelAt(const WorldPosition& p, float margin) const override;
    bool NearSettlement(const WorldPosition& p, float clearance) const override {
        return civilisation_.NearSettlement(p, clearance);
    }
    bool NearRoad(const WorldPosition& p, float radius) const override { return civilisation_.NearRoad(p, radius); }
    bool IsSettlementBuildingId(uint64_t id) const override { return civilisation_.IsSettlementBuildingId(id); }

private:
    const MacroWorld& macro_;
    const DungeonCivilisation& civilisation_;
};

// Once per macro world: places the dungeon sites, then levels the height map
// around each toward its ground height and keeps the dungeon world in the
// macro world. Does nothing (and returns the kept world) when the macro
// world already has one. Throws what the DungeonWorld constructor throws,
// leaving the macro world unchanged.
std::shared_ptr<const DungeonWorld> BuildDungeonWorld(MacroWorld& macro, const DungeonCivilisation& civilisation,
                                                      const DungeonPlacementLimits& limits);

// The same with the civilisation of a world: the macro world's settlement
// world and the layout's roads. Throws "Dungeons require claimed settlement
// space first" when the macro world holds no settlement world yet.
std::shared_ptr<const DungeonWorld> BuildDungeonWorld(MacroWorld& macro, const WorldSites& sites,
                                                      const DungeonPlacementLimits& limits);

// The dungeon world a macro world holds, or null.
std::shared_ptr<const DungeonWorld> DungeonWorldOf(const MacroWorld& macro);

}  // namespace vantrel
