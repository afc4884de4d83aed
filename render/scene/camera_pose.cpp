#include "render/scene/camera_pose.h"

#include <cmath>
#include <numbers>

namespace vantrel {

bool IsInViewCone(const ViewVolume& volume, const Vec3& centre, float radius) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    const float a = volume.pose.yaw * kDegrees;
    const float b = volume.pose.pitch * kDegrees;
    const Vec3 d{centre.x - volume.pose.x, centre.y - volume.pose.y, centre.z - volume.pose.z};
    const float zc = std::cos(a) * d.z - std::sin(a) * d.x;
    const float depth = -(std::cos(b) * zc + std::sin(b) * d.y);
    if (!(depth + radius > 0.0f && volume.farDistance > depth - radius)) return false;
    const float t = std::tan(35.0f * kDegrees);
    const float m = t * 640.0f / 360.0f;
    const float xc = std::sin(a) * d.z + std::cos(a) * d.x;
    if (!(std::fabs(xc) <= std::sqrt(m * m + 1.0f) * radius + m * depth)) return false;
    const float yc = std::cos(b) * d.y - std::sin(b) * zc;
    return std::fabs(yc) <= std::sqrt(t * t + 1.0f) * radius + t * depth;
}

ViewConePredicate MakeViewConePredicate(const ViewVolume& volume) {
    return [volume](const Vec3& centre, float radius) { return IsInViewCone(volume, centre, radius); };
}

void SpriteRight(const CameraPose& pose, const Vec3& p, float& rx, float& rz) {
    const float dx = pose.x - p.x, dz = pose.z - p.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len < 0.00001f) {
        const float yaw = pose.yaw * 0.017453292f;
        rx = -std::cos(yaw);
        rz = std::sin(yaw);
        return;
    }
    rx = dz / len;
    rz = -dx / len;
}

}  // namespace vantrel
