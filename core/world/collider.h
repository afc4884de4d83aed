#pragma once

#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "core/world/entity.h"
#include "core/world/static_box.h"

namespace vantrel {

// An entity's collider measured in the frame of one reference tile: a box with
// half extents `half` around `centre`, turned by `yaw` degrees about the
// vertical (0 for a Box collider). A box-local (u, v) on x and z lies in the
// world along (u cos + v sin, v cos - u sin).
struct ColliderBox {
    Vec3 centre;
    Vec3 half;
    float cosYaw = 1.0f;
    float sinYaw = 0.0f;

    // A world offset from the centre, on x and z, in the box's own frame.
    void ToBoxFrame(float x, float z, float& u, float& v) const {
        u = x * cosYaw - z * sinYaw;
        v = z * cosYaw + x * sinYaw;
    }
    // A box-local vector on x and z, in the world.
    void ToWorld(float u, float v, float& x, float& z) const {
        x = u * cosYaw + v * sinYaw;
        z = v * cosYaw - u * sinYaw;
    }
};

// An upright cylinder in a tile frame: the shape of every mover.
struct Cylinder {
    float x = 0.0f;
    float bottom = 0.0f;
    float z = 0.0f;
    float radius = 0.0f;
    float height = 0.0f;
};

// Degrees to the radians used by every turned box, movement and view rays.
inline constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

// The collider exists only for a collidable, live entity with all three
// scale components above 0, and everything about it finite within 8 tiles of
// `reference`.
bool ColliderBoxOf(const Entity& e, TileCoord reference, ColliderBox& out);
// The axis-aligned box around the collider box.
bool ColliderBounds(const Entity& e, TileCoord reference, Aabb& out);
Aabb BoundsOf(const ColliderBox& box);

// Touching is not hitting. Fails for an invalid box, or a radius or height
// not above 0.
bool CylinderHitsAabb(const Cylinder& c, const Aabb& box);
bool CylinderHitsBox(const Cylinder& c, const ColliderBox& box);

// Closed intervals: touching counts.
bool AabbsOverlap(const Aabb& a, const Aabb& b);
// Separating axes on y, then the four axes in x and z of both boxes.
bool BoxOverlapsAabb(const ColliderBox& box, const Aabb& aabb);

// A ray (normalised direction) against an axis-aligned box, limited to
// [0, best]. On a hit, `t` is the entry distance (0 when the origin is
// inside) and `normal` the entry face's normal against the ray (zero inside).
bool SlabHit(const Vec3& origin, const Vec3& dir, const Aabb& box, float best, float& t, Vec3& normal);
// The same against a turned box: the ray is brought into the box's frame and
// the normal turned back.
bool RayHitsBox(const Vec3& origin, const Vec3& dir, const ColliderBox& box, float best, float& t, Vec3& normal);

}  // namespace vantrel
