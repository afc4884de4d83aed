/*
 * Decides when colours kept from an earlier frame are too stale to show. SkyOf and LightsReaching
 * take down the lighting a list depends on; RelightWhen later sets that record against the current
 * frame's, through the lights' exact comparison and SkyDrift's single number.
 */
#include "render/scene/relight.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// A colour step of drift is caught up over a few frames, four at once.
constexpr float kSoonDrift = 1.0f / 255.0f;
constexpr float kNowDrift = 4.0f / 255.0f;
// Light positions are narrowed floats of world coordinates: bounds are
// widened by this much before testing whether a light reaches them.
constexpr float kLightMargin = 0.5f;

}  // namespace

SkyLight SkyOf(const SceneLighting& l) {
    SkyLight s;
    s.ambient = l.ambient;
    s.sunDirection = l.sunDirection;
    s.moonDirection = l.moonDirection;
    for (int c = 0; c < 3; ++c) {
        // Strength is folded into the colour, so a light that fades and one that changes hue both
        // show up as the same kind of colour difference.
        s.sun[c] = l.sunColour[c] * l.sunStrength;
        s.moon[c] = l.moonColour[c] * l.moonStrength;
    }
    return s;
}

float SkyDrift(const SkyLight& a, const SkyLight& b) {
    const auto most = [](const Rgb& x, const Rgb& y) {
        return std::max({std::fabs(x[0] - y[0]), std::fabs(x[1] - y[1]), std::fabs(x[2] - y[2])});
    };
    const auto turn = [](const Direction& x, const Direction& y) {
        const float dx = x[0] - y[0], dy = x[1] - y[1], dz = x[2] - y[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // Turning a light changes its cosine on a unit normal by no more than the length of the
    // direction's change, so that length times the brightest channel bounds the colour change.
    // With a brightest channel of 0.8 and a turn of 0.01 the term is 0.008: alone, past 1/255
    // (0.0039) but under 4/255 (0.0157), hence Soon.
    const float sun = std::max({a.sun[0], a.sun[1], a.sun[2], b.sun[0], b.sun[1], b.sun[2]});
    const float moon = std::max({a.moon[0], a.moon[1], a.moon[2], b.moon[0], b.moon[1], b.moon[2]});
    const float drift = most(a.ambient, b.ambient) + most(a.sun, b.sun) + most(a.moon, b.moon) +
                        sun * turn(a.sunDirection, b.sunDirection) + moon * turn(a.moonDirection, b.moonDirection);
    // A NaN would fail both comparisons in RelightWhen and read as None; 8/255 stands in for it
    // and gives Now.
    return std::isfinite(drift) ? drift : kNowDrift * 2.0f;
}

bool ReachingLights::operator==(const ReachingLights& o) const {
    if (count != o.count) return false;
    // Entries past count are ignored, and order matters: the same lights listed in another order
    // compare as different.
    for (uint32_t i = 0; i < count; ++i) {
        const PointLight& a = points[i];
        const PointLight& b = o.points[i];
        if (a.x != b.x || a.y != b.y || a.z != b.z || a.radius != b.radius || a.strength != b.strength ||
            a.colour != b.colour || a.facing != b.facing) {
            return false;
        }
    }
    const CarriedLight& a = carried;
    const CarriedLight& b = o.carried;
    return a.x == b.x && a.y == b.y && a.z == b.z && a.radius == b.radius && a.strength == b.strength;
}

ReachingLights LightsReaching(const SceneLighting& l, Vec3 lo, Vec3 hi) {
    lo = {lo.x - kLightMargin, lo.y - kLightMargin, lo.z - kLightMargin};
    hi = {hi.x + kLightMargin, hi.y + kLightMargin, hi.z + kLightMargin};
    ReachingLights out;
    for (uint32_t i = 0; i < l.pointLightCount && i < kMaxPointLights; ++i) {
        const PointLight& p = l.pointLights[i];
        // Written as negated tests so that a NaN radius or strength is skipped too. A negative
        // radius must not get through, as squaring it below would make it positive.
        if (!(p.radius > 0.0f) || !(p.strength > 0.0f)) continue;
        if (SquaredDistance(lo, hi, p.x, p.y, p.z) < p.radius * p.radius) out.points[out.count++] = p;
    }
    if (l.CarriedLightOn() &&
        SquaredDistance(lo, hi, l.carried.x, l.carried.y, l.carried.z) < l.carried.radius * l.carried.radius) {
        // Otherwise carried keeps its default value, so two records that no carried light reaches
        // compare equal there.
        out.carried = l.carried;
    }
    return out;
}

Relight RelightWhen(const SkyLight& sky, const SkyLight& frameSky, const ReachingLights& before,
                    const ReachingLights& current) {
    if (!(before == current)) return Relight::Now;
    const float drift = SkyDrift(sky, frameSky);
    if (drift > kNowDrift) return Relight::Now;
    return drift > kSoonDrift ? Relight::Soon : Relight::None;
}

float SquaredDistance(const Vec3& lo, const Vec3& hi, float x, float y, float z) {
    // At most one of the outer terms is positive for lo <= hi. For a box from 2 to 5, x = 7 gives
    // max(-5, 0, 2) = 2 and x = 3 gives max(-1, 0, -2) = 0.
    const float dx = std::max({lo.x - x, 0.0f, x - hi.x});
    const float dy = std::max({lo.y - y, 0.0f, y - hi.y});
    const float dz = std::max({lo.z - z, 0.0f, z - hi.z});
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace vantrel
