/*
 * Builds the lighting record of a frame and shades colours with it on the CPU.
 * ComputeSceneLighting starts an outdoor record and BuildInteriorLights a dungeon one; campfires,
 * night lights and the carried torch are then added to it. The shading methods are const: they
 * fold the nearby lights into an ambient colour, add the sun and moon diffuse terms and multiply
 * by the base colour. Since BuildInteriorLights resets the whole record, anything added before it
 * is lost.
 */
#include "render/lighting/scene_lighting.h"

#include <algorithm>
#include <cmath>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"
#include "render/sky/sky_state.h"

namespace vantrel {
namespace {

constexpr Rgb kNightAmbient{0.11f, 0.13f, 0.15f};
constexpr Rgb kDayAmbient{0.34f, 0.36f, 0.39f};
constexpr Rgb kDuskAmbient{0.24f, 0.21f, 0.235f};
constexpr Rgb kLowSun{1.0f, 0.73f, 0.5f};
constexpr Rgb kHighSun{1.0f, 0.96f, 0.87f};
constexpr Rgb kMoonColour{0.6f, 0.72f, 0.9f};
constexpr double kCandidateReach = 24.0;

// Adds w² x strength x colour of a light whose squared distance is d2.
void AddFalloff(Rgb& ambient, float d2, float radius, float strength, const Rgb& colour) {
    // Working on the squared distance avoids a square root, and the weight reaches 0 exactly at
    // the radius. With radius 6, strength 0.95 and a distance of 3, w is 1 - 9/36 = 0.75 and k is
    // about 0.53. The radius must not be 0; AccumulatedAmbient checks that first.
    const float w = std::max(0.0f, 1.0f - d2 / (radius * radius));
    const float k = w * w * strength;
    for (int c = 0; c < 3; ++c) ambient[c] += k * colour[c];
}

float SunStrengthFactor(float y, float visibility, float scale) {
    if (!(y > 0.0f)) return 0.0f;
    // Just above the horizon the factor starts at 0.15, not 0, and it is full from a height of
    // 0.65. Halfway, at 0.325, it is 0.15 + 0.85 x 0.5 = 0.575, before visibility and scale.
    return (0.15f + 0.85f * Smoothstep01(y / 0.65f)) * Clamp01(visibility) * scale;
}

}  // namespace

float Clamp01(float x) {
    // std::clamp would hand a NaN straight back, so it has to be caught first.
    if (!std::isfinite(x)) return 0.0f;
    return std::clamp(x, 0.0f, 1.0f);
}

float Smoothstep01(float x) {
    const float t = Clamp01(x);
    return t * t * (3.0f - 2.0f * t);
}

float NightLightFactor(float daylight) {
    // Daylight 0.2 gives t = 0.5 and a factor of 0.5; daylight 0.15 gives t = 0.75 and about 0.84.
    const float t = std::clamp((0.3f - daylight) / 0.2f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

Direction NormaliseDirection(const Direction& v) {
    // The squares of finite floats can neither overflow nor vanish in double, so the length is
    // non-finite only when an input is.
    const double x = v[0], y = v[1], z = v[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!std::isfinite(length) || length < 1e-20) return {};
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

float DiffuseTerm(const Direction& a, const Direction& b) {
    const Direction na = NormaliseDirection(a);
    const Direction nb = NormaliseDirection(b);
    return Clamp01(na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2]);
}

SceneLighting ComputeSceneLighting(const SkyState& sky) {
    SceneLighting l;
    const float b = Clamp01(sky.daylight);
    l.nightLightFactor = NightLightFactor(b);
    // The dusk weight is 0 at full night and full day and peaks at 0.45 for b = 0.5. There red is
    // first mixed to 0.225 and then pulled towards 0.24, giving about 0.232.
    const float dusk = 0.45f * 4.0f * b * (1.0f - b);
    for (int c = 0; c < 3; ++c) {
        const float a = kNightAmbient[c] + b * (kDayAmbient[c] - kNightAmbient[c]);
        l.ambient[c] = a + dusk * (kDuskAmbient[c] - a);
    }
    l.sunDirection = NormaliseDirection(sky.sunDirection);
    l.moonDirection = NormaliseDirection(sky.moonDirection);
    // Needs the normalised direction, as its y is the height of the sun: the colour is fully
    // kHighSun from 0.7 upwards and kLowSun at or below the horizon.
    const float high = Smoothstep01(l.sunDirection[1] / 0.7f);
    for (int c = 0; c < 3; ++c) l.sunColour[c] = kLowSun[c] + high * (kHighSun[c] - kLowSun[c]);
    l.moonColour = kMoonColour;
    l.sunStrength = (1.0f - 0.45f * sky.cloudCover) * SunStrengthFactor(l.sunDirection[1], sky.sunVisibility, 0.78f);
    l.moonStrength = SunStrengthFactor(l.moonDirection[1], sky.moonVisibility, 0.18f);
    return l;
}

void SceneLighting::AddCampfireLights(const std::vector<WorldPosition>& camps, const WorldPosition& viewer) {
    struct Candidate {
        double distance;
        WorldPosition position;
    };
    std::vector<Candidate> near;
    for (const WorldPosition& camp : camps) {
        const double d = WorldPosition::PlanarDistance(camp, viewer);
        if (d < kCandidateReach) near.push_back({d, camp});
    }
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& c : near) {
        if (pointLightCount >= kMaxPointLights) break;
        PointLight& light = pointLights[pointLightCount++];
        // Clears whatever the slot held, which also restores the flame colour and an empty facing.
        light = PointLight{};
        light.x = static_cast<float>(c.position.WorldX());
        light.y = c.position.localY + 0.4f;
        light.z = static_cast<float>(c.position.WorldZ());
        light.radius = GameplayTuning(tuning_keys::kCampRadius);
        light.strength = GameplayTuning(tuning_keys::kCampStrength);
    }
}

void SceneLighting::BuildInteriorLights(const std::vector<WorldPosition>& sources, const WorldPosition& viewer) {
    *this = SceneLighting{};
    interiorLightSet = true;
    ambient = {0.27f, 0.26f, 0.25f};
    struct Candidate {
        float distanceSquared;
        WorldPosition position;
    };
    std::vector<Candidate> near;
    const TileCoord frame = viewer.Tile();
    for (const WorldPosition& source : sources) {
        Vec3 at;
        // Distances are taken between local coordinates in the viewer's tile frame; a source that
        // cannot be expressed there is left out.
        if (!source.InTileFrame(frame, at)) continue;
        const float dx = at.x - viewer.localX;
        const float dy = at.y - viewer.localY;
        const float dz = at.z - viewer.localZ;
        const float d2 = dx * dx + dy * dy + dz * dz;
        // 576 is 24 squared: at equal height, offsets of 20 and 13 (569) pass while 20 and 14
        // (596) do not.
        if (d2 < 576.0f && std::fabs(dy) < 5.0f) near.push_back({d2, source});
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distanceSquared < b.distanceSquared; });
    for (const Candidate& c : near) {
        if (pointLightCount >= kMaxPointLights) break;
        PointLight& light = pointLights[pointLightCount++];
        light = PointLight{};
        light.x = static_cast<float>(c.position.WorldX());
        light.y = c.position.localY;
        light.z = static_cast<float>(c.position.WorldZ());
        light.radius = 6.0f;
        light.strength = 0.95f;
    }
}

Rgb SceneLighting::AccumulatedAmbient(float x, float y, float z) const {
    Rgb sum = ambient;
    if (CarriedLightOn()) {
        const float dx = x - carried.x, dy = y - carried.y, dz = z - carried.z;
        AddFalloff(sum, dx * dx + dy * dy + dz * dz, carried.radius, carried.strength, kFlameColour);
    }
    for (uint32_t i = 0; i < pointLightCount && i < kMaxPointLights; ++i) {
        const PointLight& light = pointLights[i];
        if (!(light.radius > 0.0f) || !(light.strength > 0.0f)) continue;
        const float dx = x - light.x, dy = y - light.y, dz = z - light.z;
        // The dot product is the distance in front of the light's plane. Without a facing it is 0,
        // so such a light is never skipped here.
        if (light.facing[0] * dx + light.facing[1] * dy + light.facing[2] * dz < -0.3f) continue;
        AddFalloff(sum, dx * dx + dy * dy + dz * dz, light.radius, light.strength, light.colour);
    }
    return sum;
}

void SceneLighting::SetCarriedTorch(const WorldPosition& body, float pitch, float yaw, float clock) {
    const double p = static_cast<double>(pitch) * 0.017453292519943295;
    const double y = static_cast<double>(yaw) * 0.017453292519943295;
    const double forwardX = std::sin(y) * std::cos(p);
    const double forwardZ = -std::cos(y) * std::cos(p);
    // At yaw 0 and pitch 0 the torch sits at x - 0.25 and z - 0.35 from the body. Pitch only
    // shortens the forward part; it does not move the torch up or down.
    carried.x = static_cast<float>(body.WorldX() + 0.35 * forwardX + 0.25 * -std::cos(y));
    carried.z = static_cast<float>(body.WorldZ() + 0.35 * forwardZ + 0.25 * -std::sin(y));
    carried.y = body.localY + 0.15f;
    carried.radius = 10.0f;
    carried.strength = 1.15f + 0.04f * std::sin(13.0f * clock);
}

void SceneLighting::ApplyWaterTint(float s) {
    // Works through pointers so the members themselves change. Each call multiplies again, so a
    // second call on the same record deepens the tint. Blue and the point lights keep their
    // values.
    for (Rgb* colour : {&ambient, &sunColour, &moonColour}) {
        (*colour)[0] *= 1.0f - s;
        (*colour)[1] *= 1.0f - 0.25f * s;
    }
}

SceneLighting SceneLighting::AccumulatePointLights(float x, float y, float z) const {
    SceneLighting out = *this;
    out.ambient = AccumulatedAmbient(x, y, z);
    // The lights are now part of the ambient; leaving them on would count them twice if the copy
    // were accumulated again.
    out.pointLightCount = 0;
    out.carried.radius = 0.0f;
    return out;
}

SceneLighting::Diffuse SceneLighting::SkyDiffuse(const Direction& normal) const {
    // A diffuse term is finite and at least 0, so with a strength of exactly
    // 0 the product is a zero of the strength's sign: 0 x strength is the
    // same bits without normalising both directions (the sun by night, the
    // moon by day).
    Diffuse d;
    d.sun = sunStrength == 0.0f ? 0.0f * sunStrength : DiffuseTerm(sunDirection, normal) * sunStrength;
    d.moon = moonStrength == 0.0f ? 0.0f * moonStrength : DiffuseTerm(moonDirection, normal) * moonStrength;
    return d;
}

Rgb SceneLighting::ShadeWith(const Rgb& base, const Rgb& light, const Diffuse& d) const {
    Rgb out;
    for (int c = 0; c < 3; ++c) {
        // Only the final product is clamped, so light above 1 still brightens dark surfaces: light
        // 1.4 on base 0.5 gives 0.7.
        out[c] = Clamp01((light[c] + d.sun * sunColour[c] + d.moon * moonColour[c]) * base[c]);
    }
    return out;
}

Rgb ShadeColour(const Rgb& base, const Direction& normal, const SceneLighting& l) {
    return l.ShadeWith(base, l.ambient, l.SkyDiffuse(normal));
}

Rgb SceneLighting::ShadeAt(const Rgb& base, const Direction& normal, float x, float y, float z) const {
    // Same as ShadeColour of the accumulated copy, without copying the lights.
    return ShadeWith(base, AccumulatedAmbient(x, y, z), SkyDiffuse(normal));
}

Rgb SceneLighting::ShadeSprite(const Rgb& base, float x, float y, float z) const {
    SceneLighting l = AccumulatePointLights(x, y, z);
    const float response = GameplayTuning(tuning_keys::kSpriteDiffuse);
    // Scales the local copy only; the frame's own strengths stay as they are for other surfaces.
    l.sunStrength *= response;
    l.moonStrength *= response;
    return ShadeColour(base, {0.0f, 1.0f, 0.0f}, l);
}

Mat3 Mat3::NormalMatrix(float ax, float ay, float az, float sx, float sy, float sz) {
    Mat3 r;
    for (float v : {ax, ay, az, sx, sy, sz}) {
        if (!std::isfinite(v)) return r;
    }
    // Rejected before the divisions below. The zero matrix turns every normal into the zero
    // vector, for which DiffuseTerm is 0.
    if (!(sx > 0.0f) || !(sy > 0.0f) || !(sz > 0.0f)) return r;
    constexpr float kRadians = 0.017453292f;
    const float cx = std::cos(ax * kRadians), snx = std::sin(ax * kRadians);
    const float cy = std::cos(ay * kRadians), sny = std::sin(ay * kRadians);
    const float cz = std::cos(az * kRadians), snz = std::sin(az * kRadians);
    r.m = {cz * cy / sx,
           snz * cy / sx,
           -sny / sx,
           (cz * sny * snx - snz * cx) / sy,
           (snz * sny * snx + cz * cx) / sy,
           cy * snx / sy,
           (cz * sny * cx + snz * snx) / sz,
           (snz * sny * cx - cz * snx) / sz,
           cy * cx / sz};
    return r;
}

Direction Mat3::TransformDirection(const Direction& v) const {
    // Normalising removes what the scale division leaves in the length, so a uniform scale of 2
    // gives the same direction as 1.
    return NormaliseDirection({m[0] * v[0] + m[3] * v[1] + m[6] * v[2], m[1] * v[0] + m[4] * v[1] + m[7] * v[2],
                               m[2] * v[0] + m[5] * v[1] + m[8] * v[2]});
}

}  // namespace vantrel
