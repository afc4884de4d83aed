#pragma once

#include <array>

#include "core/math/vec3.h"

namespace vantrel {

// The axes of an upright sprite turned to face the viewer about the vertical
// axis only (cylindrical billboard).
struct BillboardAxes {
    Vec3 side;                   // horizontal, unit length
    Vec3 up{0.0f, 1.0f, 0.0f};   // always straight up
};

// Corners bottom-left, top-left, top-right, bottom-right; callers give them
// the texture coordinates (0, 0), (0, 1), (1, 1), (1, 0) in that order.
using BillboardQuad = std::array<Vec3, 4>;

// Facing basis for a sprite at `to` seen from `from` (heights ignored). A
// sprite standing at the viewer faces the viewer's own heading `fallbackYaw`
// (degrees; yaw 0 looks toward -z, 90 toward +x).
BillboardAxes BillboardBasis(const Vec3& from, const Vec3& to, float fallbackYaw);

// A width x height quad around `centre`; `anchor` is where the centre sits on
// the sprite's height (0 at its bottom edge, 0.5 at its middle).
BillboardQuad BillboardCorners(const Vec3& centre, float width, float height, float anchor, const BillboardAxes& basis);

}  // namespace vantrel
