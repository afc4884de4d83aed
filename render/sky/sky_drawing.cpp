#include "render/sky/sky_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/tuning/tuning_descriptors.h"
#include "core/tuning/tuning_registry.h"

namespace vantrel {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegrees = kPi / 180.0f;

struct V3 {
    float x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 Normalised(V3 a) {
    const float l = std::sqrt(Dot(a, a));
    return l < 1e-5f ? V3{0, 0, 0} : a * (1.0f / l);
}

// A direction on the sphere from an azimuth and a height y.
V3 SphereDirection(float azimuth, float y) {
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {std::cos(azimuth) * ring, y, std::sin(azimuth) * ring};
}

// The sky's frustum: 35 degrees above and below the view, the picture's
// aspect across it, from 0.05 to 3 (the sky's sprites lie about 1 away).
constexpr float kSkyNear = 0.05f;
const float kSkyHalfTan = std::tan(35.0f * kDegrees);

// The camera's axes in the sky's frame.
struct SkyAxes {
    V3 right, up, forward;
    float aspect;
    // Whether anything within `radius` of `centre` can fall in the picture:
    // a sprite wholly outside the frustum is clipped away after GL has
    // shaded its corners, and most of the few hundred stars lie beside or
    // above it. The margin keeps a sprite grazing an edge.
    bool Sees(V3 centre, float radius) const {
        const float x = Dot(centre, right), y = Dot(centre, up), z = Dot(centre, forward);
        const float r = radius * 1.01f + 0.001f;
        if (z + r <= kSkyNear) return false;
        const float across = aspect * kSkyHalfTan;
        if (std::fabs(x) - across * z > r * std::sqrt(1.0f + across * across)) return false;
        return std::fabs(y) - kSkyHalfTan * z <= r * std::sqrt(1.0f + kSkyHalfTan * kSkyHalfTan);
    }
};

constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

void SkySpriteCorners(V3 dir, V3 right, V3 up, float halfSize) {
    for (const auto& c : kCorners) {
        glTexCoord2f((c[0] + 1.0f) / 2.0f, (1.0f - c[1]) / 2.0f);
        const V3 p = dir + (right * c[0] + up * c[1]) * halfSize;
        glVertex3f(p.x, p.y, p.z);
    }
}

void DrawSkySprite(GLuint texture, V3 dir, V3 right, V3 up, float halfSize, const float rgb[3], float alpha) {
    if (alpha < 0.002f) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glColor4f(rgb[0], rgb[1], rgb[2], alpha);
    glBegin(GL_QUADS);
    SkySpriteCorners(dir, right, up, halfSize);
    glEnd();
}

// One star in the sky: frame `frame` of the star atlas (set x 8 + frame).
struct StarQuad {
    int frame;
    V3 dir;
    float halfSize;
};

// The stars share one colour and one texture, the atlas, and are one draw:
// on a software renderer a bind and a draw per frame drawn cost the main
// thread more than all the stars' pixels. They go in the order of their
// frames, each frame's stars in their own order, so that where stars
// overlap they blend as when drawn frame by frame.
void DrawStars(const SkySprites& sprites, std::vector<StarQuad>& stars, V3 right, V3 up, float alpha) {
    if (alpha < 0.002f || stars.empty() || sprites.starAtlas == 0) return;
    std::stable_sort(stars.begin(), stars.end(), [](const StarQuad& a, const StarQuad& b) { return a.frame < b.frame; });
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    glBindTexture(GL_TEXTURE_2D, sprites.starAtlas);
    glBegin(GL_QUADS);
    for (const StarQuad& star : stars) {
        const AtlasRect& r =
            sprites.starFrames[static_cast<size_t>(star.frame / kStarFrames)][static_cast<size_t>(star.frame % kStarFrames)];
        for (const auto& c : kCorners) {
            glTexCoord2f(c[0] < 0.0f ? r.u0 : r.u1, c[1] < 0.0f ? r.v1 : r.v0);
            const V3 p = star.dir + (right * c[0] + up * c[1]) * star.halfSize;
            glVertex3f(p.x, p.y, p.z);
        }
    }
    glEnd();
}

}  // namespace

void DrawSky(const SkySprites& sprites, const SkyState& sky, const CameraAngles& view, float aspect) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glClearColor(sky.zenithColour[0], sky.zenithColour[1], sky.zenithColour[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const double halfHeight = 0.05 * std::tan(35.0 * kDegrees);
    glFrustum(-aspect * halfHeight, aspect * halfHeight, -halfHeight, halfHeight, 0.05, 3.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRotatef(view.pitch, 1, 0, 0);
    glRotatef(view.yaw, 0, 1, 0);

    const float p = view.pitch * kDegrees;
    const float y = view.yaw * kDegrees;
    const V3 right{std::cos(y), 0.0f, std::sin(y)};
    const V3 up{std::sin(p) * std::sin(y), std::cos(p), -std::cos(y) * std::sin(p)};
    const V3 forward{std::cos(p) * std::sin(y), -std::sin(p), -std::cos(y) * std::cos(p)};
    const float white[3] = {1.0f, 1.0f, 1.0f};
    const SkyAxes axes{right, up, forward, aspect};
    // A square sprite's corners lie this many half sizes from its centre.
    constexpr float kCornerReach = 1.4142136f;

    std::vector<StarQuad> stars;

    const int starCount = static_cast<int>(GameplayTuning(tuning_keys::kStarCount));
    const float twinkle = GameplayTuning(tuning_keys::kStarTwinkle);
    const float starSize = GameplayTuning(tuning_keys::kStarSize);
    for (int i = 0; i < starCount && sky.starVisibility > 0.001f; ++i) {
        const uint64_t a = FinalMix64(sky.worldSeed + 0x73544152ull + 173ull * static_cast<uint64_t>(i));
        const V3 dir = SphereDirection(2.0f * kPi * FinalMixUnit24(a), 0.025f + 0.975f * FinalMixUnit24(a + 1));
        if (Dot(dir, forward) <= -0.1f) continue;
        const int set = i % 29 == 0 ? 9 + i % 3 : i % 9;
        const StarSet& def = StarSetDefinition(set);
        const double frameValue = 8.0 * FinalMixUnit24(a + 2) + twinkle * sky.gameMinutes / def.minutesPerFrame;
        const int frame = static_cast<int>(static_cast<int64_t>(std::floor(frameValue)) % 8);
        const float half = starSize * 0.026f * (set >= 9 ? 1.25f : 1.0f);
        if (!axes.Sees(dir, half * kCornerReach)) continue;
        stars.push_back({set * kStarFrames + frame, dir, half});
    }
    DrawStars(sprites, stars, right, up, sky.starVisibility);
    const V3 sun{sky.sunDirection[0], sky.sunDirection[1], sky.sunDirection[2]};
    if (sun.y > -0.06f && Dot(sun, forward) > -0.1f && axes.Sees(sun, 0.065f * kCornerReach)) {
        DrawSkySprite(sprites.sun, sun, right, up, 0.065f, white, sky.sunVisibility);
    }
    const V3 moon{sky.moonDirection[0], sky.moonDirection[1], sky.moonDirection[2]};
    if (moon.y > -0.06f && Dot(moon, forward) > -0.1f && axes.Sees(moon, 0.065f * kCornerReach)) {
        DrawSkySprite(sprites.moon, moon, right, up, 0.065f, white, sky.moonVisibility);
    }

    const int clouds = static_cast<int>(GameplayTuning(tuning_keys::kCloudCount));
    const float cloudSize = GameplayTuning(tuning_keys::kCloudSize);
    const float shade[3] = {sky.cloudShade[0], sky.cloudShade[1], sky.cloudShade[2]};
    for (int i = 0; i < clouds; ++i) {
        const uint64_t a = FinalMix64(sky.worldSeed + 49421ull + 391ull * static_cast<uint64_t>(i));
        const double drift = std::fmod((0.8 + 0.4 * FinalMixUnit24(a + 1)) * 2.0 * kPi * sky.cloudDriftTurns, 2.0 * kPi);
        const float azimuth = static_cast<float>(drift) + 2.0f * kPi * FinalMixUnit24(a);
        const V3 dir = SphereDirection(azimuth, 0.1f + 0.84f * FinalMixUnit24(a + 2));
        if (Dot(dir, forward) <= -0.3f) continue;
        const V3 n = Normalised(dir * -1.0f);
        const V3 reference = std::fabs(n.y) > 0.97f ? V3{0, 0, 1} : V3{0, 1, 0};
        const V3 r = Normalised(Cross(reference, n));
        const V3 u = Cross(n, r);
        const float half = (0.7f + 0.6f * FinalMixUnit24(a + 3)) * cloudSize;
        if (!axes.Sees(dir, half * kCornerReach)) continue;
        DrawSkySprite(sprites.clouds[static_cast<size_t>(i % 10)], dir, r, u, half, shade, sky.CloudWeight(i));
    }

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glPopAttrib();
}

}  // namespace vantrel
