#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/math/world_position.h"

namespace vantrel {

class World;
struct SkyState;

using Rgb = std::array<float, 3>;
using Direction = std::array<float, 3>;

// The warm colour of flames: campfires, dungeon torches and the torch the
// player carries.
inline constexpr Rgb kFlameColour{0.85f, 0.32f, 0.055f};
inline constexpr uint32_t kMaxPointLights = 8;

// One coloured light. x and z are absolute world coordinates (tile x 128 +
// local, narrowed to float), y the local height. Radius and strength of 0 or
// less switch the light off. A non-zero facing lights only the half-space in
// front of it (and 0.3 units behind the plane through the light).
struct PointLight {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float radius = 0.0f;
    float strength = 0.0f;
    Rgb colour = kFlameColour;
    Direction facing{};
};

// The torch in the player's hands: always kFlameColour, no facing; on when
// both radius and strength are above 0.
struct CarriedLight {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float radius = 0.0f;
    float strength = 0.0f;
};

// The frame's lighting, built anew every frame on the main thread and only
// read while drawing: the vertex, face and sprite colours of everything lit
// on the CPU come from it. Colours are 0..1 floats; non-finite inputs count
// as no light. A default record is dark (no ambient, sun, moon or lights).
struct SceneLighting {
    Rgb ambient{};
    Direction sunDirection{};  // unit vector toward the sun, zero without one
    Rgb sunColour{};
    Direction moonDirection{};
    Rgb moonColour{};
    float sunStrength = 0.0f;
    float moonStrength = 0.0f;
    float nightLightFactor = 0.0f;  // 0 by day .. 1 at night; lights windows and lamps
    bool interiorLightSet = false;  // built by BuildInteriorLights (dungeon fog)
    std::array<PointLight, kMaxPointLights> pointLights{};
    uint32_t pointLightCount = 0;  // only the first count lights are used
    CarriedLight carried;

    bool CarriedLightOn() const { return carried.radius > 0.0f && carried.strength > 0.0f; }

    // Appends campfire lights (nearest first by planar distance, below 24
    // units) until 8 lights are set; radius and strength from the tunings
    // "camp_radius" and "camp_strength".
    void AddCampfireLights(const std::vector<WorldPosition>& camps, const WorldPosition& viewer);
    // Replaces the record with the dungeon set: ambient (0.27, 0.26, 0.25)
    // and the nearest 8 sources (stable by distance) within 24 units and
    // less than 5 units above or below the viewer.
    void BuildInteriorLights(const std::vector<WorldPosition>& sources, const WorldPosition& viewer);
    // Appends lit windows ("world_window") and lamp flames
    // ("night_lamp_flame") of `world` within 24 units of the viewer, nearest
    // first (ties: smaller id), until 8 lights are set; nothing while the
    // night-light factor is 0.
    void AddNightLights(const World& world, const WorldPosition& viewer);

    // The torch in the player's hands: radius 10, strength 1.15 + 0.04
    // sin(13 clock), 0.35 ahead along the view, 0.25 to the side and 0.15 up
    // from the body (angles in degrees, clock the world's effects clock).
    void SetCarriedTorch(const WorldPosition& body, float pitch, float yaw, float clock);
    // Under water: red of the ambient, sun and moon times 1 - s, green times
    // 1 - 0.25 s (s the "water_tint_strength" tuning).
    void ApplyWaterTint(float strength);

    // A copy whose ambient includes the carried light and the point lights
    // at (x, y, z) (world x, local height, world z), with no point lights and
    // the carried light off: shading with it is per face.
    SceneLighting AccumulatePointLights(float x, float y, float z) const;
    // Just the accumulated ambient of AccumulatePointLights.
    Rgb AccumulatedAmbient(float x, float y, float z) const;
    // ShadeColour with the lights accumulated at the position.
    Rgb ShadeAt(const Rgb& base, const Direction& normal, float x, float y, float z) const;
    // A camera-facing sprite: lit as if it faced straight up, with the sun
    // and moon scaled by the tuning "sprite_diffuse".
    Rgb ShadeSprite(const Rgb& base, float x, float y, float z) const;

    // ShadeColour taken apart for vertices that share a normal or a
    // position: the sun and moon diffuse terms of a normal (times their
    // strengths), and the shade of base from an ambient light and those
    // terms.
    // ShadeWith(base, AccumulatedAmbient(p), SkyDiffuse(n)) is ShadeAt(base,
    // n, p) to the bit.
    struct Diffuse {
        float sun = 0.0f, moon = 0.0f;
    };
    Diffuse SkyDiffuse(const Direction& normal) const;
    Rgb ShadeWith(const Rgb& base, const Rgb& light, const Diffuse& diffuse) const;
};

// Outdoor lighting from the sky: ambient between night and day with a dusk
// tint, an orange-to-white sun dimmed by cloud, a pale moon.
SceneLighting ComputeSceneLighting(const SkyState& sky);

// (ambient + sun and moon diffuse) x base, each channel clamped to 0..1.
// Point lights reach it only through an accumulated record's ambient.
Rgb ShadeColour(const Rgb& base, const Direction& normal, const SceneLighting& lighting);

// Clamp01 of the dot product of the two normalised directions.
float DiffuseTerm(const Direction& a, const Direction& b);
// 0 for NaN and infinities, else x clamped to [0, 1].
float Clamp01(float x);
float Smoothstep01(float x);
// 1 for daylight 0.1 or less, 0 for 0.3 or more, smooth between.
float NightLightFactor(float daylight);
// Normalised in double precision; the zero vector when the length is not
// finite or below 1e-20.
Direction NormaliseDirection(const Direction& v);

// Turns normals of a rotated and scaled object into world directions:
// Rz x Ry x Rx with column k divided by scale k, so transformed normals stay
// perpendicular to scaled faces. Column-major: m[0..2] is column 0.
struct Mat3 {
    std::array<float, 9> m{};

    // Angles in degrees. All zeros when any value is not finite or a scale
    // is 0 or less (such objects shade ambient only).
    static Mat3 NormalMatrix(float angleX, float angleY, float angleZ, float scaleX, float scaleY, float scaleZ);
    // Normalised (column 0 x v.x + column 1 x v.y + column 2 x v.z).
    Direction TransformDirection(const Direction& v) const;
};

}  // namespace vantrel
