#pragma once

#include <array>
#include <cstdint>

#include "core/math/vec3.h"
#include "render/lighting/scene_lighting.h"

namespace vantrel {

// What a display list kept lit was lit under, and when to light it again.
// The sun, moon and ambient light drift slowly with the clock and are
// compared with a tolerance; the point lights and the carried light that
// reach the list's bounds are compared exactly.

// The sky's part of a lighting.
struct SkyLight {
    Rgb ambient{};
    Direction sunDirection{}, moonDirection{};
    Rgb sun{}, moon{};  // colour x strength
};

SkyLight SkyOf(const SceneLighting& lighting);
// A bound on how far any colour lit by `a` can lie from the same lit by `b`.
float SkyDrift(const SkyLight& a, const SkyLight& b);

// The point lights and the carried light of a lighting that reach a box.
struct ReachingLights {
    std::array<PointLight, kMaxPointLights> points{};
    uint32_t count = 0;
    CarriedLight carried;  // radius 0: does not reach
    bool operator==(const ReachingLights& other) const;
};

// The point lights and the carried light of `lighting` that add anything
// within the box lo..hi (world x, local height, world z), in their order:
// the lights left out add exactly nothing to any vertex inside it.
ReachingLights LightsReaching(const SceneLighting& lighting, Vec3 lo, Vec3 hi);

enum class Relight { None, Soon, Now };

// For a list lit under `sky` and `before`, in a frame lit under `frameSky`
// with `current` reaching it: at once when the reaching lights differ or the
// sky drifted more than four colour steps; soon (a few lists a frame) past
// one step; else not.
Relight RelightWhen(const SkyLight& sky, const SkyLight& frameSky, const ReachingLights& before,
                    const ReachingLights& current);

// The squared distance from a point to a box, 0 inside.
float SquaredDistance(const Vec3& lo, const Vec3& hi, float x, float y, float z);

}  // namespace vantrel
