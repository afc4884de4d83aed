/*
 * Turns entities into oriented boxes and answers overlap and ray questions about them. An entity
 * first becomes a ColliderBox in the frame of one reference tile, with the cosine and sine of its
 * yaw computed once; the hit tests then work on plain numbers and no longer need the entity.
 * Cylinder and ray tests against a turned box move the query into the box's frame, where the
 * problem is axis-aligned. Both sides of a test must therefore be measured from the same reference
 * tile. Nothing here keeps state, and output parameters are written only on success.
 */
#include "core/world/collider.h"

#include <cmath>
#include <utility>

#include "core/world/collision_shapes.h"
#include "core/world/entity_visual.h"
#include "core/world/query_filter.h"

namespace vantrel {
namespace {

bool AllFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// Retired and non-collidable entities match in no mode. An excluded id of 0 means that nobody is
// left out, and an unlisted mode accepts whatever passed these first checks.
bool MatchesQuery(const Entity& e, QueryFilter filter) {
    if (e.retired || !e.collidable) return false;
    const EntityID excluded = ExcludedId(filter);
    if (excluded != 0 && e.id == excluded) return false;
    switch (ModeOf(filter)) {
        case 1: return e.solid;
        case 2: return e.mobile;
        case 3: return e.queryTag;
        case 4: return e.IsInteractable();
        case 5: return e.solid || e.IsInteractable();
        case 6: return e.solid || e.IsAlive() || e.LootKey() != 0;
        default: return true;
    }
}

// The visual kind decides first; the virtual call, which StructureCollider overrides to return
// itself, then replaces a dynamic_cast.
const StructureCollider* AsStructure(const Entity& e) {
    if (e.visual.kind != kVisualKindSettlementStructure) return nullptr;
    return e.StructureShape();
}

const RockCollider* AsRock(const Entity& e) {
    if (e.visual.kind != kVisualKindRock) return nullptr;
    return e.RockShape();
}

// Unlike ColliderBoxOf, this applies neither the owner's scale nor its collidable and retired
// flags, so a caller that depends on those must test them itself.
bool PartBoxOf(const Entity& owner, const StructureCollider::PartBox& part, TileCoord reference, ColliderBox& out) {
    Vec3 p;
    if (!owner.position.InTileFrame(reference, p)) return false;
    ColliderBox box;
    const float rad = owner.yaw * kDegreesToRadians;
    box.cosYaw = std::cos(rad);
    box.sinYaw = std::sin(rad);
    box.half = {part.size.x / 2.0f, part.size.y / 2.0f, part.size.z / 2.0f};
    float ox = 0.0f;
    float oz = 0.0f;
    box.ToWorld(part.centre.x, part.centre.z, ox, oz);
    box.centre = {p.x + ox, p.y + part.centre.y, p.z + oz};
    // An infinite or NaN yaw makes cosine and sine both NaN, so testing the cosine covers the two.
    if (!AllFinite(box.centre) || !AllFinite(box.half) || !std::isfinite(box.cosYaw)) return false;
    out = box;
    return true;
}

bool ColliderBoxOf(const Entity& e, TileCoord reference, ColliderBox& out) {
    if (!e.collidable || e.retired) return false;
    // The negated form refuses a NaN scale along with zero and negative ones.
    if (!(e.scale.x > 0.0f && e.scale.y > 0.0f && e.scale.z > 0.0f)) return false;
    Vec3 p;
    if (!e.position.InTileFrame(reference, p)) return false;
    ColliderBox box;
    // A Box collider keeps cosine 1 and sine 0, so the entity's yaw turns neither its box nor its
    // offset.
    if (e.colliderShape == ColliderShape::YawBox) {
        const float rad = e.yaw * kDegreesToRadians;
        box.cosYaw = std::cos(rad);
        box.sinYaw = std::sin(rad);
    }
    box.half = {e.scale.x / 2.0f, e.scale.y / 2.0f, e.scale.z / 2.0f};
    // The offset is in units of the entity's scale: an offset y of 0.5 at scale y 3 raises the
    // centre by 1.5.
    const Vec3 o{e.colliderOffset.x * e.scale.x, e.colliderOffset.y * e.scale.y, e.colliderOffset.z * e.scale.z};
    float ox = 0.0f;
    float oz = 0.0f;
    box.ToWorld(o.x, o.z, ox, oz);
    box.centre = {p.x + ox, p.y + o.y, p.z + oz};
    if (!AllFinite(box.centre) || !AllFinite(box.half) || !std::isfinite(box.cosYaw) || !std::isfinite(box.sinYaw)) {
        return false;
    }
    out = box;
    return true;
}

Aabb BoundsOf(const ColliderBox& box) {
    const float c = std::fabs(box.cosYaw);
    const float s = std::fabs(box.sinYaw);
    // Projects both half extents onto world x. Half extents of 2 on x and 1 on z at yaw 90 give hx
    // of about 1 and hz of about 2.
    const float hx = c * box.half.x + s * box.half.z;
    const float hz = s * box.half.x + c * box.half.z;
    return {box.centre.x - hx, box.centre.y - box.half.y, box.centre.z - hz,
            box.centre.x + hx, box.centre.y + box.half.y, box.centre.z + hz};
}

bool ColliderBounds(const Entity& e, TileCoord reference, Aabb& out) {
    ColliderBox box;
    if (!ColliderBoxOf(e, reference, box)) return false;
    const Aabb bounds = BoundsOf(box);
    if (!bounds.IsValid()) return false;
    out = bounds;
    return true;
}

bool CylinderHitsAabb(const Cylinder& c, const Aabb& b) {
    if (!b.IsValid() || !(c.radius > 0.0f) || !(c.height > 0.0f)) return false;
    // Strict comparisons let a mover rest exactly on a top: with maxY 2 and bottom 2, the test 2 <
    // 2 fails and nothing is hit.
    if (!(b.minY < c.bottom + c.height && c.bottom < b.maxY)) return false;
    // Clamping yields the rectangle's nearest point to the cylinder's axis. An axis inside the
    // rectangle is its own nearest point, at distance 0, which a positive radius always exceeds.
    const float cx = std::fmin(std::fmax(c.x, b.minX), b.maxX);
    const float cz = std::fmin(std::fmax(c.z, b.minZ), b.maxZ);
    const float dx = c.x - cx;
    const float dz = c.z - cz;
    return c.radius * c.radius > dx * dx + dz * dz;
}

bool CylinderHitsBox(const Cylinder& c, const ColliderBox& box) {
    if (!(c.radius > 0.0f) || !(c.height > 0.0f)) return false;
    const float rel = c.bottom - box.centre.y;
    if (!(-box.half.y < rel + c.height && rel < box.half.y)) return false;
    float u = 0.0f;
    float v = 0.0f;
    // Turning preserves lengths, so the radius can be compared unchanged in the box's frame.
    box.ToBoxFrame(c.x - box.centre.x, c.z - box.centre.z, u, v);
    const float cu = std::fmin(std::fmax(u, -box.half.x), box.half.x);
    const float cv = std::fmin(std::fmax(v, -box.half.z), box.half.z);
    const float du = u - cu;
    const float dv = v - cv;
    return c.radius * c.radius > du * du + dv * dv;
}

bool AabbsOverlap(const Aabb& a, const Aabb& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY && a.minZ <= b.maxZ &&
           b.minZ <= a.maxZ;
}

bool BoxOverlapsAabb(const ColliderBox& box, const Aabb& aabb) {
    const float ax = (aabb.maxX - aabb.minX) / 2.0f;
    const float ay = (aabb.maxY - aabb.minY) / 2.0f;
    const float az = (aabb.maxZ - aabb.minZ) / 2.0f;
    const float acx = (aabb.minX + aabb.maxX) / 2.0f;
    const float acy = (aabb.minY + aabb.maxY) / 2.0f;
    const float acz = (aabb.minZ + aabb.maxZ) / 2.0f;
    if (!(std::fabs(acy - box.centre.y) <= ay + box.half.y)) return false;
    const float dx = acx - box.centre.x;
    const float dz = acz - box.centre.z;
    // The box's own axes in the world: u along (cos, -sin), v along (sin, cos).
    const float axes[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {box.cosYaw, -box.sinYaw}, {box.sinYaw, box.cosYaw}};
    for (const auto& a : axes) {
        const float distance = std::fabs(dx * a[0] + dz * a[1]);
        const float aabbHalf = ax * std::fabs(a[0]) + az * std::fabs(a[1]);
        // The turned box's half width along this axis. On its own u axis the factors become cos² +
        // sin² = 1 and 0, leaving just half.x.
        const float boxHalf = box.half.x * std::fabs(a[0] * box.cosYaw - a[1] * box.sinYaw) +
                              box.half.z * std::fabs(a[0] * box.sinYaw + a[1] * box.cosYaw);
        // One separating axis is enough to rule out an overlap; a NaN also counts as separated.
        if (!(distance <= aabbHalf + boxHalf)) return false;
    }
    return true;
}

bool SlabHit(const Vec3& origin, const Vec3& dir, const Aabb& box, float best, float& t, Vec3& normal) {
    // Starting at 0 discards boxes behind the origin: a span from -3 to -1 along the ray sets tmax
    // to -1, below tmin.
    float tmin = 0.0f;
    float tmax = best;
    Vec3 n;
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {box.minX, box.minY, box.minZ};
    const float hi[3] = {box.maxX, box.maxY, box.maxZ};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this slab can never enter or leave it, and dividing by 0 could produce
        // NaN, so only the origin's place matters.
        if (d[axis] == 0.0f) {
            if (!(o[axis] >= lo[axis] && o[axis] <= hi[axis])) return false;
            continue;
        }
        float nearT = (lo[axis] - o[axis]) / d[axis];
        float farT = (hi[axis] - o[axis]) / d[axis];
        // Travelling toward negative values meets the high face first: from 3 with direction -1, a
        // slab from -1 to 1 gives 4 and 2, swapped to 2 and 4.
        if (nearT > farT) std::swap(nearT, farT);
        // The latest entry over the axes is the true one. On a tie the earlier axis keeps the
        // normal, in the order x, y, z.
        if (nearT > tmin) {
            tmin = nearT;
            n = {};
            const float against = d[axis] > 0.0f ? -1.0f : 1.0f;
            if (axis == 0) n.x = against;
            if (axis == 1) n.y = against;
            if (axis == 2) n.z = against;
        }
        if (farT < tmax) tmax = farT;
        if (!(tmin <= tmax)) return false;
    }
    t = tmin;
    normal = n;
    return true;
}

// Rotation keeps the direction's length, so `best` and `t` mean the same distance in both frames
// and only the normal must be turned back.
bool RayHitsBox(const Vec3& origin, const Vec3& dir, const ColliderBox& box, float best, float& t, Vec3& normal) {
    Vec3 o{0.0f, origin.y - box.centre.y, 0.0f};
    box.ToBoxFrame(origin.x - box.centre.x, origin.z - box.centre.z, o.x, o.z);
    Vec3 d{0.0f, dir.y, 0.0f};
    box.ToBoxFrame(dir.x, dir.z, d.x, d.z);
    const Aabb local{-box.half.x, -box.half.y, -box.half.z, box.half.x, box.half.y, box.half.z};
    Vec3 n;
    if (!SlabHit(o, d, local, best, t, n)) return false;
    normal.y = n.y;
    box.ToWorld(n.x, n.z, normal.x, normal.z);
    return true;
}

}  // namespace vantrel
