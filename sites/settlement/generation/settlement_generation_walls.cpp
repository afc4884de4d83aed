// The walls, corner towers and gate towers of a city.

#include <cmath>

#include "sites/settlement/generation/settlement_generation.h"
#include "sites/settlement/settlement_geometry.h"

namespace vantrel::settlement_generation {

// Splits each side of the frame square into runs of wall cells for AddCityWallSegment, then adds
// corner and gate towers. Everything goes in through AddBuilding, whose ids depend on how many
// buildings came before, so changing this order changes ids.
void BuildCityWalls(GenerationContext& context, int32_t index, LayoutState& state) {
    SettlementWorld& world = context.world;
    const Settlement& settlement = world.settlements[static_cast<size_t>(index)];
    const int32_t waterSide = settlement.waterfrontSide;
    // Without detailed shaping the water side stays open to the shore.
    const bool openToWater = !world.detailedShaping && waterSide != 0;
    const int32_t skippedSide = openToWater ? (waterSide > 0 ? 3 : 2) : -1;
    for (int32_t side = 0; side < 4; ++side) {
        if (side == skippedSide) continue;
        int32_t runStart = -1;
        for (int32_t m = 0; m <= 60; ++m) {
            // This is the middle of cell m, so cells 0 to 59 cover -120 to 120. On sides 2 and 3
            // the gate takes cells 25 to 34 (-18 to 18), leaving runs 0-25 and 35-60; step 60 only
            // closes the last run.
            const double offset = -118.0 + 4.0 * m;
            const bool gate = side >= 2 && std::fabs(offset * kCityFrameScale) < 13.414213;
            if (runStart < 0 && !gate) runStart = m;
            if ((gate || m == 60) && runStart >= 0) {
                world.AddCityWallSegment(index, side, runStart, m, state.inn);
                runStart = -1;
            }
        }
    }
    for (const auto& corner : {std::pair{-122.0, -122.0}, {-122.0, 122.0}, {122.0, -122.0}, {122.0, 122.0}}) {
        world.AddCityWallTower(index, corner.first, corner.second, 8.0f, state.inn);
    }
    // In world units the gate towers stand 16 from the middle, so a 7-wide tower covers the wall
    // end at 20 * 0.7071 = 14.1.
    for (double a : {-16.0 / kCityFrameScale, 16.0 / kCityFrameScale}) {
        for (double b : {-121.0, 121.0}) {
            if (openToWater && (b > 0.0) == (waterSide > 0)) continue;
            world.AddCityWallTower(index, a, b, 7.0f, state.inn);
        }
    }
}

}  // namespace vantrel::settlement_generation
