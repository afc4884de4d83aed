#pragma once

// Stages of the settlement generator, shared by its source files only.

#include <cstdint>
#include <vector>

#include "sites/settlement/settlement.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel::settlement_generation {

// One straight piece of a layout road, with its bounds for quick rejection.
struct RoadPiece {
    WorldPosition a;
    WorldPosition b;
    bool major = false;
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
};

struct GenerationContext {
    SettlementWorld& world;
    const SettlementWorldInput& input;
    std::vector<RoadPiece> roadPieces;  // every road of the layout, in road and point order
};

// Working state of one settlement while it is laid out.
struct LayoutState {
    std::vector<StreetSegment> nearbyRoads;
    std::vector<SettlementBuilding> farmhouses;  // one per farm field, in field order
    SettlementWorld::InnWish inn;
};

float SampleHeightAt(const GenerationContext& context, double x, double z);

void PlaceFarmFields(GenerationContext& context, int32_t index, LayoutState& state);
void PlaceBuildingPlots(GenerationContext& context, int32_t index, LayoutState& state);
void BuildCityWalls(GenerationContext& context, int32_t index, LayoutState& state);
void RunPathPass(GenerationContext& context, int32_t index);
void RunFinishingPasses(GenerationContext& context);

}  // namespace vantrel::settlement_generation
