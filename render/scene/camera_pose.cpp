/*
 * Decides what a camera can see by turning points into the eye's frame and comparing them with the
 * sides of the view. The tests subtract the eye, turn by yaw and then by pitch, which gives xc to
 * the right, yc upwards and depth ahead; the same formulas stand in several functions and have to
 * stay alike. The upright half-angle is 35 degrees, so t is about 0.700 and its 640:360 widening m
 * about 1.245. Passes that cull receive the sphere or box test wrapped as a predicate.
 */
#include "render/scene/camera_pose.h"

#include <algorithm>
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
    // Written as a negated condition, so that a NaN position counts as unseen.
    if (!(depth + radius > 0.0f && volume.farDistance > depth - radius)) return false;
    const float t = std::tan(35.0f * kDegrees);
    const float m = t * 640.0f / 360.0f;
    const float xc = std::sin(a) * d.z + std::cos(a) * d.x;
    // m * depth is half the view's width at that depth. The side plane leans, so the radius counts
    // sqrt(m * m + 1), about 1.6 times: a sphere of radius 1 at depth 10 passes up to an xc of
    // about 14.04.
    if (!(std::fabs(xc) <= std::sqrt(m * m + 1.0f) * radius + m * depth)) return false;
    const float yc = std::cos(b) * d.y - std::sin(b) * zc;
    return std::fabs(yc) <= std::sqrt(t * t + 1.0f) * radius + t * depth;
}

float ViewDepth(const CameraPose& pose, const Vec3& p) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    const float a = pose.yaw * kDegrees;
    const float b = pose.pitch * kDegrees;
    const Vec3 d{p.x - pose.x, p.y - pose.y, p.z - pose.z};
    const float zc = std::cos(a) * d.z - std::sin(a) * d.x;
    return -(std::cos(b) * zc + std::sin(b) * d.y);
}

bool IsClearOfClipping(const ViewVolume& volume, const Vec3& p) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    constexpr float kNear = 0.05f;  // the frustum's near plane
    const float a = volume.pose.yaw * kDegrees;
    const float b = volume.pose.pitch * kDegrees;
    const Vec3 d{p.x - volume.pose.x, p.y - volume.pose.y, p.z - volume.pose.z};
    const float zc = std::cos(a) * d.z - std::sin(a) * d.x;
    const float depth = -(std::cos(b) * zc + std::sin(b) * d.y);
    if (!(depth > 1.2f * kNear && depth < 0.999f * volume.farDistance)) return false;
    // A clipGuard of 3 raises the tangent from 0.700 to about 2.08, the last hundredth being kept
    // back for rounding.
    const float t = std::tan(35.0f * kDegrees) * static_cast<float>(volume.clipGuard) * 0.99f;
    const float m = t * 640.0f / 360.0f;
    const float xc = std::sin(a) * d.z + std::cos(a) * d.x;
    const float yc = std::cos(b) * d.y - std::sin(b) * zc;
    return std::fabs(xc) <= m * depth && std::fabs(yc) <= t * depth;
}

ViewConePredicate MakeViewConePredicate(const ViewVolume& volume) {
    // The volume is captured by value, so the predicate goes on answering for this view and has to
    // be made again once the camera moves.
    return [volume](const Vec3& centre, float radius) { return IsInViewCone(volume, centre, radius); };
}

bool IsBoxInView(const ViewVolume& volume, const Vec3& lo, const Vec3& hi) {
    constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
    constexpr float kMargin = 0.5f;
    const float a = volume.pose.yaw * kDegrees;
    const float b = volume.pose.pitch * kDegrees;
    const float t = std::tan(35.0f * kDegrees);
    const float m = t * 640.0f / 360.0f;
    // How far each corner lies beyond each side (positive: outside it).
    float nearest[6] = {INFINITY, INFINITY, INFINITY, INFINITY, INFINITY, INFINITY};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 d{((corner & 1) ? hi.x : lo.x) - volume.pose.x, ((corner & 2) ? hi.y : lo.y) - volume.pose.y,
                     ((corner & 4) ? hi.z : lo.z) - volume.pose.z};
        const float zc = std::cos(a) * d.z - std::sin(a) * d.x;
        const float depth = -(std::cos(b) * zc + std::sin(b) * d.y);
        const float xc = std::sin(a) * d.z + std::cos(a) * d.x;
        const float yc = std::cos(b) * d.y - std::sin(b) * zc;
        const float beyond[6] = {-depth, depth - volume.farDistance, xc - m * depth, -xc - m * depth, yc - t * depth,
                                 -yc - t * depth};
        for (int side = 0; side < 6; ++side) nearest[side] = std::min(nearest[side], beyond[side]);
    }
    for (float n : nearest) {
        // The smallest excess over the corners is above the margin only when each corner lies
        // beyond that same side. A box with corners beyond different sides is kept, even if none
        // of it shows.
        if (n > kMargin) return false;
    }
    return true;
}

ViewBoxPredicate MakeViewBoxPredicate(const ViewVolume& volume) {
    return [volume](const Vec3& lo, const Vec3& hi) { return IsBoxInView(volume, lo, hi); };
}

void SpriteRight(const CameraPose& pose, const Vec3& p, float& rx, float& rz) {
    const float dx = pose.x - p.x, dz = pose.z - p.z;
    const float len = std::sqrt(dx * dx + dz * dz);
    // Nearly above or below the eye there is no horizontal direction to divide by, so the yaw
    // alone decides.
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
