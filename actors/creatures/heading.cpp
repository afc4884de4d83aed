/*
 * Converts between yaw angles and planar directions, and turns one yaw toward another at a limited
 * rate.
 */
#include "actors/creatures/heading.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {
constexpr double kDegrees = 180.0 / 3.14159265358979323846;
}

Vec3 HeadingVector(float yaw) {
    const double r = static_cast<double>(yaw) / kDegrees;
    return Vec3{static_cast<float>(std::sin(r)), 0.0f, static_cast<float>(-std::cos(r))};
}

float HeadingYaw(const Vec3& direction) {
    if (std::hypot(direction.x, direction.z) < 1e-5f) return 0.0f;
    return NormalizeDegrees(static_cast<float>(std::atan2(direction.x, -direction.z) * kDegrees));
}

float TurnToward(float yaw, float target, float dt) {
    if (!std::isfinite(yaw)) yaw = 0.0f;
    if (!std::isfinite(target) || !std::isfinite(dt) || dt <= 0.0f) return yaw;
    const float limit = kCreatureTurnRate * dt;
    // The remainder folds the gap into [-180, 180], so the turn may cross 0: from 350 toward 10
    // over 0.5 s the gap is 20, the limit 19 and the result 9.
    const float difference = std::clamp(std::remainder(target - yaw, 360.0f), -limit, limit);
    return NormalizeDegrees(yaw + difference);
}

}  // namespace vantrel
