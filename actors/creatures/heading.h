#pragma once

#include "core/math/angles.h"
#include "core/math/vec3.h"

namespace vantrel {

// Headings in degrees: yaw 0 faces -z, yaw 90 faces +x.

// The unit direction of a yaw: (sin yaw, 0, -cos yaw).
Vec3 HeadingVector(float yaw);
// The yaw of a direction's planar part, in [0, 360); 0 when that part is
// shorter than 1e-5.
float HeadingYaw(const Vec3& direction);
// `yaw` turned toward `target` the shorter way by at most 38 degrees per
// second over dt, in [0, 360). A non-finite yaw counts as 0; a non-finite
// target or a dt that is not finite and positive leaves the yaw as it is.
float TurnToward(float yaw, float target, float dt);

inline constexpr float kCreatureTurnRate = 38.0f;  // degrees per second

}  // namespace vantrel
