/*
 * Turns the effects of a world into alpha-blended quads. GatherWorldEffects collects candidates
 * from the effects block, the torches and the flying bolts, culls them by tile distance and view
 * cone, probes for water, and sorts the rest farthest first. DrawWorldEffects then picks a frame
 * and quad axes for each entry and draws it in that order. Positions, eye and clip planes share
 * the frame of the camera's tile, so the modelview must be set to that frame before drawing.
 */
#include "render/effects/world_effects_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "actors/player/weapon_projectile.h"
#include "core/world/world.h"
#include "core/world/world_effects.h"
#include "render/effects/visual_effects.h"
#include "render/resources/render_resources.h"
#include "streaming/water/tile_water.h"

namespace vantrel {

namespace {

constexpr float kDegrees = 0.017453292519943295f;
// Counted per axis, so the reach is a square: with the camera in tile 10, tile 18 is kept and 19
// dropped.
constexpr int64_t kMaxTileReach = 8;

// Swapping the arguments flips the sign of the result, so the argument order in EffectQuadAxes
// matters.
Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Normalised(const Vec3& v) {
    const float length = std::sqrt(Dot(v, v));
    // Written as a negated test so that a NaN length is caught along with one too short to divide
    // by.
    if (!(length >= 0.00001f)) return {};
    return {v.x / length, v.y / length, v.z / length};
}
Vec3 Along(const Vec3& p, const Vec3& axis, float k) { return {p.x + axis.x * k, p.y + axis.y * k, p.z + axis.z * k}; }

// Yaw and pitch are in degrees and there is no roll, so right stays horizontal. At yaw 0 and pitch
// 0 right is +x and up is +y; at pitch 90 up becomes -z, a view straight down.
void CameraAxes(const CameraPose& view, Vec3& right, Vec3& up) {
    const float p = view.pitch * kDegrees;
    const float y = view.yaw * kDegrees;
    right = {std::cos(y), 0.0f, std::sin(y)};
    up = {std::sin(p) * std::sin(y), std::cos(p), -std::cos(y) * std::sin(p)};
}

// Common form for the different sources, still in world position; the culling in
// GatherWorldEffects turns it into an EffectDrawEntry.
struct Candidate {
    int kind;
    WorldPosition position;
    Vec3 vector;
    int orientation;
    float scale;
    float age;
};

void Collect(const World& world, std::vector<Candidate>& out) {
    // Null when the world has no effects or another kind of WorldEffects. Torches and bolts are
    // still collected then, with the torches held at clock 0.
    const auto* block = dynamic_cast<const EffectsBlock*>(world.effects.get());
    if (block != nullptr) {
        for (const VfxInstance& e : block->effects) {
            out.push_back({e.kind, e.position, e.vector, e.orientation, e.scale, e.age});
        }
        // The shared clock stands in for an age, which works because kind 0 loops.
        for (const WorldPosition& flame : block->campfireFlames) out.push_back({0, flame, {}, 0, 1.15f, block->clock});
    }
    // Every flame flickers on the effects clock, in step.
    const float clock = block != nullptr ? block->clock : 0.0f;
    for (const WorldPosition& flame : world.torchFlames) out.push_back({0, flame, {}, 0, 0.85f, clock});
    for (const auto& entity : world.Entities()) {
        // Only an invisible live entity can be a bolt shown as an effect: the
        // cheap test first spares a cast of each of the thousands of others.
        if (entity->retired || entity->visual.kind != 0) continue;
        const auto* bolt = dynamic_cast<const WeaponProjectile*>(entity.get());
        if (bolt == nullptr || bolt->coreEffect == kNoVfx) continue;
        // Orientation 1 lays the quad along this velocity, so speed counts too: a very slow bolt
        // falls back to facing the camera.
        const Vec3 velocity{bolt->direction.x * bolt->speed, bolt->direction.y * bolt->speed,
                            bolt->direction.z * bolt->speed};
        out.push_back({bolt->coreEffect, bolt->position, velocity, 1, 0.6f, bolt->flightTime});
    }
}

// An effect over water goes into both passes, each drawing its own side of the surface. Any other
// effect goes into just one: with the viewer above water that is NearWater, after the surfaces;
// with the viewer under water it is BeyondWater.
bool TakesPart(EffectsPass mode, bool overWater, bool viewerUnderwater) {
    if (mode == EffectsPass::All || overWater) return true;
    return mode == EffectsPass::BeyondWater ? viewerUnderwater : !viewerUnderwater;
}

}  // namespace

std::vector<EffectDrawEntry> GatherWorldEffects(const World& world, const WorldPosition& camera, const CameraPose& view,
                                                const ViewConePredicate& visible, const MacroWorld* macro,
                                                EffectsPass mode, bool viewerUnderwater) {
    std::vector<Candidate> candidates;
    candidates.reserve(128);
    Collect(world, candidates);

    std::vector<EffectDrawEntry> entries;
    entries.reserve(128);
    const TileCoord cameraTile = camera.Tile();
    for (const Candidate& c : candidates) {
        // Dropping bad kinds here keeps the table lookups in DrawWorldEffects from throwing.
        if (c.kind < 0 || c.kind >= kVfxKindCount) continue;
        const TileCoord tile = c.position.Tile();
        if (std::llabs(tile.x - cameraTile.x) > kMaxTileReach || std::llabs(tile.z - cameraTile.z) > kMaxTileReach) {
            continue;
        }
        Vec3 relative;
        if (!c.position.InTileFrame(cameraTile, relative)) continue;
        // A NaN would reach the squared distance and break the ordering the sort needs.
        if (!std::isfinite(relative.x) || !std::isfinite(relative.y) || !std::isfinite(relative.z)) continue;
        if (visible && !visible(relative, c.scale)) continue;

        EffectDrawEntry e{c.kind, relative, c.vector, c.orientation, c.scale, c.age};
        // Without a macro world overWater stays false, so nothing is clipped and the entry counts
        // as away from water.
        if (macro != nullptr) {
            const float ground = world.groundHeight ? world.groundHeight(c.position) : 0.0f;
            const WaterProbeResult probe = WaterProbe(*macro, c.position, ground, false);
            e.overWater = probe.underwater;
            e.surfaceHeight = probe.surfaceHeight;
        }
        if (!TakesPart(mode, e.overWater, viewerUnderwater)) continue;
        const float dx = relative.x - view.x, dy = relative.y - view.y, dz = relative.z - view.z;
        e.distanceSquared = dx * dx + dy * dy + dz * dz;
        entries.push_back(e);
    }
    // Blended quads must go from far to near because they write no depth. The stable sort keeps
    // equally distant effects in gathering order, so they do not swap from frame to frame.
    std::stable_sort(entries.begin(), entries.end(), [](const EffectDrawEntry& a, const EffectDrawEntry& b) {
        return a.distanceSquared > b.distanceSquared;
    });
    return entries;
}

void EffectQuadAxes(const EffectDrawEntry& entry, const CameraPose& view, Vec3& right, Vec3& up) {
    Vec3 cameraRight, cameraUp;
    CameraAxes(view, cameraRight, cameraUp);
    right = cameraRight;
    up = cameraUp;
    const Vec3& v = entry.vector;
    // The vector must be longer than 0.1 to serve as a normal; otherwise the camera axes set above
    // stay.
    if (entry.orientation == 2 && Dot(v, v) > 0.01f) {
        const Vec3 n = Normalised(v);
        // The reference must not be parallel to the normal, or the cross product vanishes. A floor
        // normal (0, 1, 0) takes z as reference and gives right (-1, 0, 0) and up (0, 0, 1), both
        // in the floor.
        const Vec3 reference = std::fabs(n.y) > 0.9f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
        right = Normalised(Cross(reference, n));
        up = Normalised(Cross(n, right));
    } else if (entry.orientation == 1) {
        // The axis points from the scene to the viewer, and removing that part of the vector
        // leaves its direction on screen. At yaw and pitch 0, (3, 0, 4) has 4 along the axis and
        // leaves (3, 0, 0), so right is +x.
        const Vec3 axis = Cross(cameraRight, cameraUp);
        const float along = Dot(v, axis);
        const Vec3 flat{v.x - axis.x * along, v.y - axis.y * along, v.z - axis.z * along};
        // Something flying almost straight at or away from the viewer has no clear screen
        // direction and keeps the camera axes.
        if (Dot(flat, flat) > 0.02f) {
            right = Normalised(flat);
            up = Normalised(Cross(axis, right));
        }
    }
}

void DrawWorldEffects(const World& world, const WorldPosition& camera, const CameraPose& view,
                      const RenderResources& textures, const ViewConePredicate& visible, const MacroWorld* macro,
                      EffectsPass mode, bool viewerUnderwater) {
    const std::vector<EffectDrawEntry> entries =
        GatherWorldEffects(world, camera, view, visible, macro, mode, viewerUnderwater);
    if (entries.empty()) return;

    // The transform group holds the clip plane equation and the enable group its switch, so the
    // pop at the end restores both.
    glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_TRANSFORM_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT |
                 GL_TEXTURE_BIT);
    glEnable(GL_DEPTH_TEST);
    // With depth writes on, the transparent corners of a quad would hide effects drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    for (const EffectDrawEntry& e : entries) {
        const int frame = VfxFrameAt(e.kind, e.age);
        const GLuint texture = textures.TextureByName(VfxFrameTextureName(e.kind, frame));
        if (texture == 0) continue;
        if (mode != EffectsPass::All && e.overWater) {
            // Mode 1 draws the side of the surface away from the viewer,
            // mode 2 the side toward it.
            const bool keepAbove = (mode == EffectsPass::BeyondWater) == viewerUnderwater;
            // GL keeps points where the plane equation is not negative. For a surface at 3, (0, 1,
            // 0, -3) keeps y from 3 up and (0, -1, 0, 3) keeps y up to 3.
            const double plane[4] = {0.0, keepAbove ? 1.0 : -1.0, 0.0,
                                     keepAbove ? -static_cast<double>(e.surfaceHeight)
                                               : static_cast<double>(e.surfaceHeight)};
            // GL transforms the plane by the modelview current at this call, so it has to be given
            // in the camera tile's frame.
            glClipPlane(GL_CLIP_PLANE0, plane);
            glEnable(GL_CLIP_PLANE0);
        } else {
            // The entry before may have left the plane on.
            glDisable(GL_CLIP_PLANE0);
        }
        Vec3 r, u;
        EffectQuadAxes(e, view, r, u);
        const VfxDefinition& def = VfxDefinitionByKind(e.kind);
        const float s = e.scale, px = def.pivotX, py = def.pivotY;
        // The pivot lands on the effect's position. A campfire flame of scale 1.15 with pivotY 0.8
        // reaches 0.92 above its position and 0.23 below it.
        const Vec3 a = Along(Along(e.position, r, -px * s), u, py * s);
        const Vec3 b = Along(Along(e.position, r, (1.0f - px) * s), u, py * s);
        const Vec3 c = Along(Along(e.position, r, (1.0f - px) * s), u, (py - 1.0f) * s);
        const Vec3 d = Along(Along(e.position, r, -px * s), u, (py - 1.0f) * s);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1), glVertex3f(a.x, a.y, a.z);
        glTexCoord2f(1, 1), glVertex3f(b.x, b.y, b.z);
        glTexCoord2f(1, 0), glVertex3f(c.x, c.y, c.z);
        glTexCoord2f(0, 0), glVertex3f(d.x, d.y, d.z);
        glEnd();
    }
    glPopAttrib();
}

}  // namespace vantrel
