/*
 * Builds a sprite's quad in two steps: the level direction from viewer to sprite gives the side
 * axis, and the corners are then offset from the centre along side and up.
 */
#include "render/scene/billboard.h"

#include <cmath>
#include <numbers>

namespace vantrel {

BillboardAxes BillboardBasis(const Vec3& from, const Vec3& to, float fallbackYaw) {
    float dx = to.x - from.x;
    float dz = to.z - from.z;
    float length = std::sqrt(dx * dx + dz * dz);
    // Dividing by a length near zero would give no usable direction, so a unit vector from the yaw
    // replaces it.
    if (length < 1e-5f) {
        const float yaw = fallbackYaw * std::numbers::pi_v<float> / 180.0f;
        dx = -std::sin(yaw);
        dz = -std::cos(yaw);
        length = 1.0f;
    }
    BillboardAxes axes;
    axes.side = {dz / length, 0.0f, -dx / length};
    return axes;
}

BillboardQuad BillboardCorners(const Vec3& c, float w, float h, float a, const BillboardAxes& basis) {
    const Vec3& s = basis.side;
    const Vec3& u = basis.up;
    auto at = [&](float sideAmount, float upAmount) {
        return Vec3{c.x + sideAmount * s.x + upAmount * u.x, c.y + sideAmount * s.y + upAmount * u.y,
                    c.z + sideAmount * s.z + upAmount * u.z};
    };
    const float half = w / 2.0f;
    // Height 4 with anchor 0.25 spans from 1 below the centre to 3 above.
    return {at(-half, -a * h), at(-half, (1.0f - a) * h), at(half, (1.0f - a) * h), at(half, -a * h)};
}

}  // namespace vantrel
