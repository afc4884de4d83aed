/*
 * Finds when the growing ring meets a moving actor by solving a quadratic in the step's fraction
 * t.
 */
#include "session/player/fire_wave.h"

#include <cmath>
#include <utility>

namespace vantrel {

float FireWaveContactTime(const Vec3& from, const Vec3& to, float radiusBefore, float radiusNow) {
    const double px = from.x;
    const double pz = from.z;
    const double dx = static_cast<double>(to.x) - px;
    const double dz = static_cast<double>(to.z) - pz;
    const double grow = static_cast<double>(radiusNow) - radiusBefore;
    const double start = static_cast<double>(radiusBefore) + kFireWaveReach;
    const double c = px * px + pz * pz - start * start;
    if (radiusBefore == 0.0f && c <= 0.0) return 0.0f;
    const double a = dx * dx + dz * dz - grow * grow;
    const double b = 2.0 * (px * dx + pz * dz - start * grow);
    auto inStep = [](double t) { return t >= 0.0 && t <= 1.0; };
    // The actor's speed matches the ring's growth, so the square term vanishes and a linear
    // equation is left.
    if (std::fabs(a) < 0.000001) {
        if (std::fabs(b) < 0.000001) return -1.0f;
        const double t = -c / b;
        return inStep(t) ? static_cast<float>(t) : -1.0f;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0) return -1.0f;
    const double root = std::sqrt(disc);
    double t0 = (-b - root) / (2.0 * a);
    double t1 = (-b + root) / (2.0 * a);
    // A negative a reverses the roots. A still actor at distance 3 with radius 2 to 4 gives 0.275
    // and -2.725, which sorting puts in time order.
    if (t0 > t1) std::swap(t0, t1);
    if (inStep(t0)) return static_cast<float>(t0);
    if (inStep(t1)) return static_cast<float>(t1);
    return -1.0f;
}

}  // namespace vantrel
