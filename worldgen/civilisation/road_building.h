#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/math/world_position.h"
#include "worldgen/civilisation/layout_context.h"

namespace vantrel {

// Where a new branch leaves the network: a point of an existing road and the
// grid route from there to the target. The empty link has indices -1, a zero
// position and no route.
struct RoadLink {
    int32_t fromIndex = -1;  // the joined road's from index
    int32_t roadIndex = -1;
    WorldPosition junction;
    std::vector<WorldPosition> route;
};

struct RoadRequest {
    int32_t fromIndex = -1;
    int32_t toIndex = -1;
    bool major = false;
    WorldPosition start;
    int32_t parentRoad = -1;
    bool rejectOverlap = false;
    int32_t fromSide = 0;  // major roads only: gate side, 0 to choose
    int32_t toSide = 0;
    std::optional<WorldPosition> end;
    std::optional<std::vector<WorldPosition>> route;
};

// Shapes and appends one road to the layout. False, and nothing changed, when
// no route exists or the overlap test rejects the road. For a major road,
// `request.start` is replaced by the start gate.
bool BuildRoad(LayoutContext& ctx, RoadRequest& request);

// Trims, resamples, smooths, wobbles, simplifies and relaxes the road's points
// while keeping every segment dry and clear of the city squares, then sets
// heights. The route field receives the points as they were.
void ShapeRoadPolyline(LayoutContext& ctx, Road& road);

// Replaces a turn of 60 degrees or more at point i (1 <= i <= count - 2) by a
// 17-point quadratic curve of radius up to 48, halving the radius until the
// curve stays dry and clear of cities; unchanged when none fits.
void RoundRoadCorner(LayoutContext& ctx, Road& road, size_t i);

// a + (b - a) t in world x and z and in y, normalised.
WorldPosition LerpRoadPoint(const WorldPosition& a, const WorldPosition& b, double t);

// The nearest point (every fourth of each road, away from city centres) from
// which a grid route reaches the target; gives up after 24 failed routes.
RoadLink FindRoadLink(LayoutContext& ctx, const WorldPosition& target, bool majorOnly);

}  // namespace vantrel
