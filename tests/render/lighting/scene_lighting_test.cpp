/*
 * Checks the lighting values that the renderer shades with. Some tests turn a SkyState into a
 * SceneLighting through ComputeSceneLighting, others start from a default one and fill in its
 * fields, and then lights are added from campfires, interior torches, lamp scenery or a carried
 * torch. These additions share one pointLights array with pointLightCount, which stops at eight,
 * so lights added earlier hold their slots against later ones. Shading then either folds the
 * nearby lights into the ambient colour or applies sun and ambient to a surface normal.
 */
#include "render/lighting/scene_lighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/world/world.h"
#include "render/sky/sky_state.h"

namespace vantrel {
namespace {

// The tolerance is absolute, so it stays meaningful for channels expected to be exactly zero,
// where a relative comparison would not.
void ExpectRgb(const Rgb& got, const Rgb& want, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << what << " channel " << c;
}

SkyState SkyAt(float daylight) {
    SkyState sky;
    sky.daylight = daylight;
    return sky;
}

// At daylight 0.5 the plain midpoint of night and day would be 0.225, 0.245, 0.27. The dusk share
// of 0.45 adds 0.00675 to red and takes 0.01575 from green and from blue. A NaN daylight must give
// the full night values, not spread NaN into the colours.
TEST(SceneLighting, AmbientAndNightFactorFollowDaylight) {
    const struct {
        float daylight;
        Rgb ambient;
        float night;
    } cases[] = {
        {0.0f, {0.11f, 0.13f, 0.15f}, 1.0f},
        {0.5f, {0.23175f, 0.22925f, 0.25425f}, 0.0f},  // dusk weight 0.45
        {1.0f, {0.34f, 0.36f, 0.39f}, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), {0.11f, 0.13f, 0.15f}, 1.0f},
    };
    for (const auto& c : cases) {
        const SceneLighting l = ComputeSceneLighting(SkyAt(c.daylight));
        ExpectRgb(l.ambient, c.ambient, "ambient");
        EXPECT_FLOAT_EQ(l.nightLightFactor, c.night) << c.daylight;
        EXPECT_EQ(l.pointLightCount, 0u);
    }
    // The factor falls from 1 at daylight 0.1 to 0 at 0.3, so 0.2 lies half way.
    EXPECT_FLOAT_EQ(NightLightFactor(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(NightLightFactor(0.1f), 1.0f);
    EXPECT_FLOAT_EQ(NightLightFactor(0.3f), 0.0f);
}

TEST(SceneLighting, SunStrengthColourAndCloud) {
    SkyState sky = SkyAt(1.0f);
    sky.sunDirection = {0.0f, 2.0f, 0.0f};  // normalised on the way in
    sky.sunVisibility = 1.0f;
    sky.moonDirection = {0.0f, 1.0f, 0.0f};
    sky.moonVisibility = 1.0f;
    const SceneLighting clear = ComputeSceneLighting(sky);
    EXPECT_FLOAT_EQ(clear.sunStrength, 0.78f);
    EXPECT_FLOAT_EQ(clear.moonStrength, 0.18f);
    ExpectRgb(clear.sunColour, {1.0f, 0.96f, 0.87f}, "high sun");
    ExpectRgb(clear.moonColour, {0.6f, 0.72f, 0.9f}, "moon");
    EXPECT_FLOAT_EQ(clear.sunDirection[1], 1.0f);

    // Full cloud leaves 55 percent of the sun: 0.78 becomes 0.429.
    sky.cloudCover = 1.0f;
    const SceneLighting cloudy = ComputeSceneLighting(sky);
    EXPECT_FLOAT_EQ(cloudy.sunStrength, 0.55f * clear.sunStrength);
    EXPECT_FLOAT_EQ(cloudy.moonStrength, clear.moonStrength);  // clouds do not dim the moon

    sky.sunDirection = {1.0f, 0.0f, 0.0f};  // on the horizon: orange and off
    const SceneLighting horizon = ComputeSceneLighting(sky);
    EXPECT_EQ(horizon.sunStrength, 0.0f);
    ExpectRgb(horizon.sunColour, {1.0f, 0.73f, 0.5f}, "low sun");
}

TEST(SceneLighting, PointLightFalloffFacingAndShading) {
    SceneLighting l;
    l.pointLightCount = 2;
    // The initialiser order is position, radius, strength, colour, facing. The second light has an
    // all-zero facing, which means it shines in all directions; it stands 20 units from the first,
    // so their ranges never overlap in these probes.
    l.pointLights[0] = PointLight{10.0f, 1.0f, 0.0f, 2.0f, 0.5f, {1.0f, 0.5f, 0.25f}, {0.0f, 0.0f, 1.0f}};
    l.pointLights[1] = PointLight{-10.0f, 1.0f, 0.0f, 4.0f, 1.0f, {1.0f, 1.0f, 1.0f}, {}};

    ExpectRgb(l.AccumulatePointLights(10.0f, 1.0f, 0.0f).ambient, {0.5f, 0.25f, 0.125f}, "at the light");
    ExpectRgb(l.AccumulatePointLights(10.0f, 1.0f, 2.0f).ambient, {0.0f, 0.0f, 0.0f}, "at the radius");
    // Half the radius gives 0.5625 of the strength, which fits (1 - (d/r)^2)^2 = 0.75^2; red is
    // then 0.5 x 0.5625 = 0.28125.
    ExpectRgb(l.AccumulatePointLights(10.0f, 1.0f, 1.0f).ambient, {0.28125f, 0.140625f, 0.0703125f}, "half way");
    // Facing +z: 0.3 behind the plane still lit, further behind not.
    EXPECT_GT(l.AccumulatePointLights(10.0f, 1.0f, -0.3f).ambient[0], 0.0f);
    EXPECT_EQ(l.AccumulatePointLights(10.0f, 1.0f, -0.31f).ambient[0], 0.0f);
    // A flame lights every direction.
    EXPECT_FLOAT_EQ(l.AccumulatePointLights(-10.0f, 1.0f, -2.0f).ambient[1], 0.5625f);

    // The result carries the point lights inside its ambient, so its own light count and carried
    // radius must be cleared. Otherwise shading with it would add the same lights twice.
    const SceneLighting acc = l.AccumulatePointLights(10.0f, 1.0f, 0.0f);
    EXPECT_EQ(acc.pointLightCount, 0u);
    EXPECT_EQ(acc.carried.radius, 0.0f);
    ExpectRgb(l.ShadeAt({1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 10.0f, 1.0f, 0.0f), {0.5f, 0.25f, 0.125f}, "ShadeAt");

    // Both point lights are 10 units or more from the origin, beyond their radii, so only the
    // carried light can contribute here.
    l.carried = CarriedLight{0.0f, 0.0f, 0.0f, 10.0f, 1.0f};
    ExpectRgb(l.AccumulatePointLights(0.0f, 0.0f, 0.0f).ambient, kFlameColour, "carried light");
    ExpectRgb(l.AccumulatePointLights(0.0f, 0.0f, 10.0f).ambient, {0.0f, 0.0f, 0.0f}, "carried radius");
}

// Light is ambient plus sun strength times the facing term, here 0.5 + 1 = 1.5. White red clamps
// to 1, while 0.5 green gives 0.75, so the clamp comes after multiplying by the surface colour. A
// normal facing away adds nothing rather than subtracting, and a zero normal leaves only ambient.
TEST(SceneLighting, ShadeColourClampsAndSpritesFaceUp) {
    SceneLighting l;
    l.ambient = {0.5f, 0.5f, 0.5f};
    l.sunDirection = {0.0f, 1.0f, 0.0f};
    l.sunColour = {1.0f, 1.0f, 1.0f};
    l.sunStrength = 1.0f;
    ExpectRgb(ShadeColour({1.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}, l), {1.0f, 0.75f, 0.0f}, "clamped");
    ExpectRgb(ShadeColour({1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f}, l), {0.5f, 0.5f, 0.5f}, "facing away");
    ExpectRgb(ShadeColour({1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, l), {0.5f, 0.5f, 0.5f}, "degenerate normal");
    // "sprite_diffuse" 0.45 by default.
    ExpectRgb(l.ShadeSprite({1.0f, 1.0f, 1.0f}, 0.0f, 0.0f, 0.0f), {0.95f, 0.95f, 0.95f}, "sprite");
}

TEST(SceneLighting, CampfiresNearestFirstUpToEight) {
    const WorldPosition viewer{0, 0, 0.0f, 0.0f, 0.0f};
    std::vector<WorldPosition> camps;
    // Pushed farthest first, x from 19 down to 1, so the expected order can only come from sorting
    // by distance. The kept lights are x 1 to 15, each raised 0.4 above its camp.
    for (int i = 9; i >= 0; --i) camps.push_back({0, 0, 2.0f * static_cast<float>(i) + 1.0f, 3.0f, 0.0f});
    camps.push_back({0, 0, 24.0f, 0.0f, 0.0f});  // exactly 24: not a candidate
    SceneLighting l;
    l.AddCampfireLights(camps, viewer);
    ASSERT_EQ(l.pointLightCount, 8u);
    for (uint32_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(l.pointLights[i].x, 2.0f * static_cast<float>(i) + 1.0f);
        EXPECT_FLOAT_EQ(l.pointLights[i].y, 3.4f);
        EXPECT_FLOAT_EQ(l.pointLights[i].radius, 7.0f);
        EXPECT_FLOAT_EQ(l.pointLights[i].strength, 1.0f);
    }
    l.AddCampfireLights({{0, 0, 0.5f, 0.0f, 0.0f}}, viewer);
    EXPECT_EQ(l.pointLightCount, 8u);  // full
}

TEST(SceneLighting, DungeonTorchesByDistanceWithinFiveUnitsOfHeight) {
    // Tiles are 128 units wide and local coordinates are centred, so the viewer is at x 128 + 63 =
    // 191. The torch at tile 2, local -63, is at 256 - 63 = 193, two units away.
    const WorldPosition viewer{1, 0, 63.0f, 2.0f, 0.0f};
    const std::vector<WorldPosition> torches = {
        {1, 0, 60.0f, 2.0f + 5.0f, 0.0f},  // 5 above: ignored however close
        {2, 0, -63.0f, 2.0f, 0.0f},        // 2 away across the tile edge
        {1, 0, 63.0f, 2.0f + 4.9f, 0.0f},  // 4.9 above: counts
        {1, 0, 61.0f, 2.0f, 0.0f},         // 2 away, after the first of that distance
        {1, 0, 63.0f, 2.0f, 30.0f},        // too far
    };
    SceneLighting l;
    // A stale count: building interior lights replaces the list instead of appending, or the total
    // would be 6.
    l.pointLightCount = 3;
    l.BuildInteriorLights(torches, viewer);
    EXPECT_TRUE(l.interiorLightSet);
    ExpectRgb(l.ambient, {0.27f, 0.26f, 0.25f}, "ambient");
    ASSERT_EQ(l.pointLightCount, 3u);
    // The torches at 193 and 189 tie at distance 2 and keep their list order; the one 4.9 above
    // comes last.
    EXPECT_FLOAT_EQ(l.pointLights[0].x, 193.0f);
    EXPECT_FLOAT_EQ(l.pointLights[1].x, 189.0f);
    EXPECT_FLOAT_EQ(l.pointLights[2].y, 6.9f);
    EXPECT_FLOAT_EQ(l.pointLights[0].radius, 6.0f);
    EXPECT_FLOAT_EQ(l.pointLights[0].strength, 0.95f);
}

// The definition id decides whether a piece of scenery gives light; the world hands out entity ids
// in the order of adding.
std::unique_ptr<Entity> Lamp(const std::string& definition, const WorldPosition& at, float yaw) {
    auto e = std::make_unique<Entity>(EntityType::Scenery);
    e->definitionId = definition;
    e->SetPosition(at);
    e->SetYaw(yaw);
    return e;
}

TEST(SceneLighting, NightLightsFromWindowsAndFlames) {
    World world;
    const WorldPosition viewer{0, 0, 0.0f, 1.0f, 0.0f};
    world.AddEntity(Lamp("world_window", {0, 0, 0.0f, 1.0f, -5.0f}, 0.0f));      // id 1, faces -z
    world.AddEntity(Lamp("night_lamp_flame", {0, 0, 3.0f, 1.0f, 0.0f}, 0.0f));  // id 2
    world.AddEntity(Lamp("night_lamp_flame", {0, 0, -3.0f, 1.0f, 0.0f}, 0.0f)); // id 3, same distance
    world.AddEntity(Lamp("night_lamp_flame", {0, 0, 0.0f, 1.0f, 24.0f}, 0.0f)); // exactly 24
    // This entity and the next stand only 1 unit away, so they would sort first if a near match of
    // the name were enough.
    world.AddEntity(Lamp("world_window_frame", {0, 0, 1.0f, 1.0f, 0.0f}, 0.0f));
    world.AddEntity(Lamp("world_windox", {0, 0, 1.0f, 1.0f, 0.0f}, 0.0f));

    SceneLighting day = ComputeSceneLighting(SkyAt(0.3f));
    day.AddNightLights(world, viewer);
    EXPECT_EQ(day.pointLightCount, 0u);

    // Daylight 0.2 gives a night factor of 0.5, which scales the strengths: 0.425 is half of 0.85
    // for a flame, and 0.35 is half of 0.7 for a window.
    SceneLighting dusk = ComputeSceneLighting(SkyAt(0.2f));
    dusk.AddNightLights(world, viewer);
    ASSERT_EQ(dusk.pointLightCount, 3u);
    EXPECT_FLOAT_EQ(dusk.pointLights[0].x, 3.0f);  // id 2 before id 3
    EXPECT_FLOAT_EQ(dusk.pointLights[0].strength, 0.425f);
    EXPECT_FLOAT_EQ(dusk.pointLights[0].radius, 7.0f);
    EXPECT_FLOAT_EQ(dusk.pointLights[1].x, -3.0f);
    const PointLight& window = dusk.pointLights[2];
    EXPECT_FLOAT_EQ(window.strength, 0.35f);
    EXPECT_FLOAT_EQ(window.radius, 2.8f);
    // The light sits 0.12 in front of the window along its facing, so -5 becomes -5.12.
    EXPECT_FLOAT_EQ(window.z, -5.12f);
    EXPECT_FLOAT_EQ(window.facing[2], -1.0f);
    ExpectRgb(window.colour, {1.0f, 0.67f, 0.18f}, "window colour");

    // Six campfires leave two slots: the two flames win over the window.
    SceneLighting camp = ComputeSceneLighting(SkyAt(0.0f));
    // The camps are over 14 units away, farther than the lamps, yet keep their slots because they
    // were added first. Identical positions are not merged.
    std::vector<WorldPosition> camps(6, WorldPosition{0, 0, 10.0f, 0.0f, 10.0f});
    camp.AddCampfireLights(camps, viewer);
    camp.AddNightLights(world, viewer);
    ASSERT_EQ(camp.pointLightCount, 8u);
    EXPECT_FLOAT_EQ(camp.pointLights[7].x, -3.0f);
    camp.AddNightLights(world, viewer);
    EXPECT_EQ(camp.pointLightCount, 8u);

    // Retiring one flame leaves the other flame and the window.
    world.RetireEntity(2);
    SceneLighting again = ComputeSceneLighting(SkyAt(0.0f));
    again.AddNightLights(world, viewer);
    EXPECT_EQ(again.pointLightCount, 2u);
}

TEST(SceneLighting, CarriedTorchAndWaterTint) {
    SceneLighting l = ComputeSceneLighting(SkyAt(1.0f));
    l.SetCarriedTorch({1, 0, 10.0f, 2.0f, 0.0f}, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(l.CarriedLightOn());
    EXPECT_FLOAT_EQ(l.carried.radius, 10.0f);
    EXPECT_FLOAT_EQ(l.carried.strength, 1.15f);
    EXPECT_FLOAT_EQ(l.carried.x, 138.0f - 0.25f);  // yaw 0 looks toward -z; the torch is held to the left
    EXPECT_FLOAT_EQ(l.carried.z, -0.35f);
    EXPECT_FLOAT_EQ(l.carried.y, 2.15f);

    // At depth value 0.5 red is halved, green loses an eighth and blue is untouched. The moon
    // colour is tinted too: 0.6 x 0.5 = 0.3.
    l.ApplyWaterTint(0.5f);
    EXPECT_FLOAT_EQ(l.ambient[0], 0.34f * 0.5f);
    EXPECT_FLOAT_EQ(l.ambient[1], 0.36f * 0.875f);
    EXPECT_FLOAT_EQ(l.ambient[2], 0.39f);
    EXPECT_FLOAT_EQ(l.moonColour[0], 0.3f);
}

TEST(SceneLighting, NormalMatrixRotatesAndScales) {
    const Mat3 yaw90 = Mat3::NormalMatrix(0.0f, 90.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    const Direction front = yaw90.TransformDirection({0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(front[0], -1.0f, 1e-6f);
    EXPECT_NEAR(front[2], 0.0f, 1e-6f);
    // A box flattened on y keeps its sloped face normal perpendicular.
    const Mat3 flat = Mat3::NormalMatrix(0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f);
    // Normals scale by the inverse: (1, 1) turns towards (1, 2), which is still perpendicular to
    // the flattened slope (1, -0.5). Comparing the ratio makes the check independent of length.
    const Direction n = flat.TransformDirection({1.0f, 1.0f, 0.0f});
    EXPECT_NEAR(n[1] / n[0], 2.0f, 1e-5f);
    // A zero scale has no inverse and a NaN angle has no rotation; both must yield a zero
    // direction, which shading treats as ambient only.
    for (const Mat3& zero : {Mat3::NormalMatrix(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f),
                             Mat3::NormalMatrix(std::nanf(""), 0.0f, 0.0f, 1.0f, 1.0f, 1.0f)}) {
        const Direction d = zero.TransformDirection({0.0f, 1.0f, 0.0f});
        EXPECT_EQ(d, (Direction{0.0f, 0.0f, 0.0f}));
    }
}

}  // namespace
}  // namespace vantrel
