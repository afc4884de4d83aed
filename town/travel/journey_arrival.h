#pragma once

#include <functional>
#include <optional>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"

namespace vantrel {

class World;

// What the arrival search asks of the world a journey arrives in.
struct ArrivalTerrain {
    std::function<bool(TileCoord)> isResident;              // the tile is loaded; empty: every tile is
    std::function<float(const WorldPosition&)> waterLevel;  // empty: no water anywhere
};

inline constexpr int kArrivalCandidates = 81;
inline constexpr float kArrivalStandHeight = 1.655f;  // eye height 1.65 plus a hair above the ground

// Candidate i of the search around `arrival`: the point itself, then rings of
// 16 at radii 1, 2.5, 4, 5.5 and 7. Empty when the offset cannot be applied.
std::optional<WorldPosition> ArrivalCandidate(const WorldPosition& arrival, int i);

// Where a traveller arriving at `arrival` stands: the first candidate on a
// resident tile whose ground (a dock or bridge deck within 0.6 of the
// arrival height counts as ground) lies at least 0.1 above the water and
// where the player's body `player` is clear to stand, nobody standing there
// either (World::IsClearToStand, the rule a save and a load apply to the
// same spot). The returned position is
// the body's eye, 1.655 above that ground. Empty when every candidate is
// blocked, wet or not loaded.
std::optional<WorldPosition> FindJourneyArrival(const World& level, EntityID player, const WorldPosition& arrival,
                                                const ArrivalTerrain& terrain);

}  // namespace vantrel
