#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "content/catalogue/decoration_asset.h"
#include "core/math/world_position.h"

namespace vantrel {

// A rectangle in the caller's frame (building-local, room-local or
// tile-local units). Not normalised: max not above min on an axis is empty.
struct ScatterRect {
    float minX = 0.0f;
    float minZ = 0.0f;
    float maxX = 0.0f;
    float maxZ = 0.0f;
};

// The caller's test of one proposal: the proposed x and z, a copy of the
// candidate row with width, height and placement radius already scaled, and
// a zeroed position to fill in with where the prop shall stand. True accepts.
using DecorationPredicate = std::function<bool(float x, float z, const DecorationAsset& scaled, WorldPosition& out)>;

// One accepted prop.
struct DecorationPlacement {
    const DecorationAsset* asset = nullptr;  // catalogue row; lives until the program ends
    WorldPosition position;                  // as the predicate wrote it
    float scale = 1.0f;                      // the rolled relative scale; 1 for size class 0
};

// Up to `count` props of `category` whose on-surface flag equals `onSurface`,
// spread over `rect` on grid cells and jittered around a seeded anchor, kept
// apart by their scaled placement radii plus 0.08, in acceptance order. The
// same arguments give the same list on every thread. An empty predicate
// throws std::bad_function_call once the first proposal reaches it.
std::vector<DecorationPlacement> ScatterDecorations(uint64_t seed, std::string_view category, bool onSurface,
                                                    const ScatterRect& rect, int count,
                                                    const DecorationPredicate& predicate);

}  // namespace vantrel
