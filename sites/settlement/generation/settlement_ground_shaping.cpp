/*
 * Fits a laid-out settlement world to its final ground, changing foundation depths, the lamp list
 * and the pier posts but no building's position. Heights come only through the terrain queries, so
 * groundHeight must already answer for the shaped ground.
 */
#include "sites/settlement/generation/settlement_ground_shaping.h"

#include <algorithm>
#include <cmath>

#include "sites/settlement/generation/street_lamps.h"
#include "sites/settlement/settlement_geometry.h"
#include "sites/settlement/settlement_world.h"

namespace vantrel {

void FitFoundationsToTerrain(SettlementWorld& world, const SettlementTerrainQueries& terrain) {
    for (SettlementBuilding& b : world.buildings) {
        if (!b.raisedFoundation) continue;
        const double x = b.position.WorldX(), z = b.position.WorldZ();
        const double hx = b.HalfExtentX(), hz = b.HalfExtentZ();
        // Starting from the building's own height means higher ground never counts: height 10 over
        // a low point of 7.5 gives 3.5, and level ground gives 1.0.
        double lowest = b.position.localY;
        for (double d = -hz - 1.0; d <= hz + 1.0; d += 1.0) {
            for (double e = -hx - 1.0; e <= hx + 1.0; e += 1.0) {
                lowest = std::min(lowest, static_cast<double>(terrain.groundHeight(PositionAtWorld(x + e, z + d, 0.0f))));
            }
        }
        b.foundationDepth = static_cast<float>(std::max(b.position.localY - lowest + 1.0, 0.8));
    }
    PlaceStreetLamps(world, terrain);
    if (!world.detailedShaping) return;
    // Relies on AddWoodenDeck pushing a deck and then its two posts; any other grouping would
    // stretch the wrong boxes. top is the deck's underside, half of its 0.3 thickness below the
    // centre.
    for (size_t i = 0; i + 2 < world.pierBoxes.size(); i += 3) {
        const float top = world.pierBoxes[i].centre.localY - 0.15f;
        for (size_t k = i + 1; k <= i + 2; ++k) {
            StaticBox& post = world.pierBoxes[k];
            const float bottom = std::min(terrain.groundHeight(post.centre) - 0.5f, top - 0.2f);
            post.size.y = top - bottom;
            post.centre.localY = (top + bottom) / 2.0f;
        }
    }
}

}  // namespace vantrel
