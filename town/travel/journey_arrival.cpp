#include "town/travel/journey_arrival.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actors/player/player_entity.h"
#include "core/math/ray.h"
#include "core/world/query_filter.h"
#include "core/world/world.h"

namespace vantrel {
namespace {

constexpr float kProbeAbove = 3.0f;  // the downward ray starts this far over the higher ground
constexpr float kProbeLength = 6.0f;
constexpr float kDeckTolerance = 0.6f;  // a surface this near the arrival height is walkable ground
constexpr float kDryMargin = 0.1f;      // ground must lie this far above the water

}  // namespace

std::optional<WorldPosition> ArrivalCandidate(const WorldPosition& arrival, int i) {
    const double angle = static_cast<double>(i % 16) * 2.0 * std::numbers::pi / 16.0;
    const double radius = i == 0 ? 0.0 : static_cast<double>((i - 1) / 16) * 1.5 + 1.0;
    WorldPosition p = arrival;
    if (!p.Offset({static_cast<float>(radius * std::cos(angle)), 0.0f, static_cast<float>(radius * std::sin(angle))}))
        return std::nullopt;
    return p;
}

std::optional<WorldPosition> FindJourneyArrival(const World& level, EntityID player, const WorldPosition& arrival,
                                                const ArrivalTerrain& terrain) {
    const float arrivalHeight = arrival.localY;
    for (int i = 0; i < kArrivalCandidates; ++i) {
        const std::optional<WorldPosition> candidate = ArrivalCandidate(arrival, i);
        if (!candidate) continue;
        WorldPosition p = *candidate;
        float ground = level.groundHeight ? level.groundHeight(p) : 0.0f;

        Ray down;
        down.tile = p.Tile();
        down.originX = p.localX;
        down.originY = std::max(arrivalHeight, ground) + kProbeAbove;
        down.originZ = p.localZ;
        down.dirX = 0.0f;
        down.dirY = -1.0f;
        down.dirZ = 0.0f;
        RayHit hit;
        // Mode 1 (solid things and static boxes), never the traveller's own body.
        if (level.RayCast(down, kProbeLength, hit, MakeQueryFilter(player, QueryMode::Solid)) && hit.normalY > 0.5f &&
            std::abs(hit.pointY - arrivalHeight) <= kDeckTolerance) {
            ground = std::max(ground, hit.pointY);
        }

        if (terrain.isResident && !terrain.isResident(p.Tile())) continue;
        if (terrain.waterLevel && terrain.waterLevel(p) + kDryMargin > ground) continue;
        p.localY = ground + kArrivalStandHeight;
        // The rule a save and a load apply to the spot, and nobody there.
        if (level.IsClearToStand(player, p, kPlayerStandingHeight, true)) return p;
    }
    return std::nullopt;
}

}  // namespace vantrel
